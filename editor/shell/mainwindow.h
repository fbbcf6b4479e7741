#pragma once

#include "showclock.h"

#include <QLocale>
#include <QMainWindow>
#include <atomic>

class AddCue;
class DmxDev;
class Dot;
class MyTab;
class NetWork;
class Project;
class PyroDev;
class QAction;
class QThread;
class QTranslator;
class RtMidiTest;
class Showthread;
class TimeCodeFollower;
struct UploadFailure;
class WaveFile;

namespace Ui {
class MainWindow;
}

/** The editor's one window: creates the editor's objects, hands them the widgets of its
 *  form, wires them and keeps the window state (pages, time labels, icons, language). */
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /** Sets one time label: 1 current, 2 music length, 3 next cue, 4 cursor; others are ignored. */
    void set_Lcd(int index, const QString &text);
    /** 1 connection indicator, 2 music upload, 3 download-file upload; others are ignored. */
    void set_Icon_State(int index, bool flag);
    void set_Progress(qint64 sent, qint64 total);
    void download_Success();
    /** Tells in one box why an upload to the controller failed. */
    void show_Upload_Error(const UploadFailure &failure);
    /** Empties the window's part of the show before a project is created or opened. */
    void clear_Project();
    /** Next-cue label yellow (true) or red (false). */
    void set_Next_Lcd(bool flag);
    /** Shows page index (0 editing page, 1 start page) and enables the project actions on page 0. */
    void set_Window(int index);
    void set_Actions_Enabled(bool flag);
    /** Handler of the View menu: graph or table view. */
    void set_View(QAction *action);
    /** Handler of the Device Window menu: Auto or Manual. */
    void set_Device_Window(QAction *action);
    /** Handler of the Language menu: loads the catalogue, saves the word, re-translates. */
    void change_Language(QAction *action);
    /** Writes word into "./Language.ini"; a failed write is reported. */
    void load_Qt_Catalogue(QLocale::Language language);
    void save_Language(const QString &word);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void init_Ui();
    void set_Connect();
    void start_Net();
    void show_About();
    /** Hands the preview a copy of the cue list. */
    void hand_Cues();
    /** The cue list changed: handed over at once while the preview plays, later otherwise. */
    void cues_Changed();
    /** Hands over a change of the cue list that the preview has not been given yet. */
    void hand_Changed_Cues();
    /** The preview is paused or stopped: a change not handed over yet is handed now, and the
     *  next ones wait until it reads the list. */
    void preview_Halted();
    /** Stops the music and the preview; its workers have ended when this returns. */
    void stop_Preview();
    void show_Midi_State(const QString &state);
    void stop_Threads();

    Ui::MainWindow *ui;
    DmxDev *dmx_Dev = nullptr;
    PyroDev *pyro_Dev = nullptr;
    WaveFile *wave_File = nullptr;
    AddCue *add_Cue = nullptr;
    MyTab *my_Tab = nullptr;
    ShowClock show_Clock;
    Showthread *show_Thread = nullptr;
    QThread *preview_Thread = nullptr;
    RtMidiTest *midi = nullptr;
    TimeCodeFollower *time_Code_Follower = nullptr;
    Project *project_Dialog = nullptr;
    Dot *dot_Dialog = nullptr;
    NetWork *net_Work = nullptr;
    QThread *net_Thread = nullptr;
    bool dev_Window_Auto = true;
    bool preview_Plays = false;   ///< since Play, until Pause, Stop or another show
    bool cues_Unhanded = false;   ///< the cue list changed since the preview was last handed it
    std::atomic<int> active_Cue_Count{0};
    QTranslator *language_Translator = nullptr;
    QTranslator *qt_Translator = nullptr;
    QString version_Text;
};
