#pragma once
// The project dialog: creates, opens, saves and copies projects, merges another project's
// cues into the open show, keeps the recent-projects list, and reads and writes the project
// file (a folder holding name.pro with the sub-folders "download", "xml" and "report").

#include "model/cueshift.h"
#include "model/records.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <QVector>
#include <functional>

class AddCue;
class QAction;
class QIODevice;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QXmlStreamAttributes;
struct SheetRows;
class WaveFile;
class Ui_Project;

class Project : public QDialog
{
    Q_OBJECT

public:
    explicit Project(QWidget *parent = nullptr);
    ~Project() override;

    /** Keeps the main form's widgets and the cue dialog and music track (not owned; either may
     *  be null), fills the recent list and connects the seven actions [New, Open, Open Add,
     *  Save, Save As, Export Cue Excel, Export Build Excel] and the two start-page buttons. */
    void init(QListWidget *recentList, AddCue *addCue, WaveFile *waveFile, const QVector<QAction *> &actions,
              QPushButton *newProBtn, QPushButton *openProBtn);
    void retranslate();

    /** Writes the whole show to path, atomically; false, reported to the designer, on failure.
     *  digest, when given, receives the digest of the show as written (show_Digest). */
    bool write_Pro(const QString &path, QByteArray *digest = nullptr);
    /** keep: opens path as the current project. Otherwise adds its devices and cues to the open
     *  show, the first cue moved to shift. A file that cannot be read or is not well-formed is
     *  reported and changes nothing; values out of range are reported in one message and left
     *  out. False when nothing was read. */
    bool read_Pro(const QString &path, bool keep, const CueShift_t *shift);

    /** Asks for a folder, then shows the name page. */
    void new_Project();
    /** Name page Ok of New Project. */
    void create_Project();
    void open_Project();
    void open_Recent(QListWidgetItem *item);
    /** Asks for the project to add and shows the time page with its first cue's time. */
    void pick_Add_Pro();
    /** Time page Ok: merges the chosen project at the chosen time. */
    void add_Project();
    /** Saves the open project and lists it among the recent ones; false when nothing was saved. */
    bool save_Project();
    /** Shows the name page for a copy of the open project. */
    void show_Save_As();
    /** Name page Ok of Save As: writes the copy; the open project stays the current one. */
    void save_As_Project();

    /** "Export Cue Excel": the workbook name + "_cue.xlsx" in the report folder, with the sheets
     *  "cue", "dmx" and "pyro", written in one step; the outcome is shown. */
    void export_Cue_Xlsx();
    /** "Export Build Excel": the workbook name + "_build.xlsx" with the sheets "dmx" and "pyro". */
    void export_Build_Xlsx();

    /** True when the open show differs from what was last opened or saved (cue positions on the
     *  time axis aside, which follow the timeline's zoom). */
    bool is_Modified() const;

    /** Runs the dialog modally; a test may replace exec() (null restores it). */
    void set_Dialog_Runner(std::function<void(Project *)> runner) { dialog_Runner = std::move(runner); }
    const CueShift_t &add_Shift() const { return add_Shift_To; }

signals:
    /** The main window shows page index (0 the editor page). */
    void set_Window_Sig(int index);
    /** The music gain and offset (ms) of a project just read. */
    void set_Boots_Spin_Sig(int boots, int offset);
    /** The main window empties the open show; handled before the emitting road goes on. */
    void clear_Project_Sig();
    /** New, Open and Open Add are about to replace or add to the show: whatever plays it
     *  stops first. Handled before the emitting road goes on. */
    void before_Show_Change_Sig();

private:
    void set_Connect(const QVector<QAction *> &actions);
    void load_Recent();
    void add_Recent(const QString &path);
    void run_Dialog();
    /** The digest of the open show (show_Digest). */
    QByteArray current_Digest() const;
    /** Shows the problems found while reading path in one box. */
    void show_Problems(const QString &path, const QStringList &problems);
    /** Remembers the open show as saved. */
    void mark_Saved();
    /** True while a library holds edits that are not saved. */
    bool libraries_Modified() const;
    /** True when nothing unsaved (show or library edits) would be lost, or the designer agrees. */
    bool confirm_Discard();
    /** A name the designer typed: refused with a message when it would leave the folder. */
    bool check_Name(const QString &name);
    /** True unless path exists and the designer keeps it. */
    bool confirm_Overwrite(const QString &path);
    /** Sets the path globals, dot_Time, music_Offset and music_Boots from a "path" element. */
    static void apply_Path(const QXmlStreamAttributes &attributes, const QString &folder, QStringList &problems);
    /** Loads the music and the three libraries the path globals name. */
    void load_Project_Files();
    void make_Sub_Folders(const QString &folder) const;
    /** Writes the project text of the open show to file; false when file took less than all. */
    bool write_Text(QIODevice &file) const;
    /** Writes sheets as the open project's report workbook, the project name followed by suffix. */
    void write_Report(const QString &suffix, const QVector<SheetRows> &sheets);

    Ui_Project *ui = nullptr;
    QListWidget *recent_List = nullptr;
    AddCue *add_Cue = nullptr;
    WaveFile *wave_File = nullptr;
    QPushButton *new_Pro_Btn = nullptr;
    QPushButton *open_Pro_Btn = nullptr;
    QString add_Pro_Path;
    CueShift_t add_Shift_To;
    const QStringList sub_Folders;

    QString new_Folder;
    QByteArray saved_Digest;
    std::function<void(Project *)> dialog_Runner;
};
