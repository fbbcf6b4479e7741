#pragma once

#include <QVector>
#include <QWidget>
#include <map>
#include <memory>

class CueGui;
class MusicPlayer;
class QPushButton;
class QSlider;
class QSpinBox;
class QTime;
class QThread;
class QTimeEdit;
class WaveThread;
struct WaveRun;

/** The show's music track: plays the music, reads the WAV header, runs the waveform
 *  workers and serves the main form's music controls. Show time t plays music time
 *  t - music_Offset. */
class WaveFile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int max_Workers = 10;

    /** player is taken over; without one the program's QMediaPlayer is used. */
    explicit WaveFile(QWidget *parent = nullptr, MusicPlayer *player = nullptr);
    ~WaveFile() override;

    /** Stores the main form's music widgets and connects them. */
    void init(QPushButton *openMusicBtn, QPushButton *MusicPlayBtn, QPushButton *MusicPauseBtn,
              QPushButton *MusicStopBtn, QPushButton *soundBtn, QSlider *horizontalSlider,
              QTimeEdit *timeEdit, QSpinBox *spinBox, CueGui *cueGui);

    /** Stops the player and loads path as its media: while a waveform is computed, once it is on
     *  screen or when the music is played, whichever comes first. */
    void set_Music(const QString &path);
    /** Reads the header of music_Path and starts a new waveform computation. */
    void open_Wave();
    /** Forgets the music of a closed show: its length, and the points of a computation still
     *  running, which are dropped; the waveform is cleared. */
    void clear_Music();
    /** The open button's text again, in the language now installed. */
    void retranslate();
    /** Length of the music in ms, as read by open_Wave. */
    int music_Length() const { return length_Ms; }
    /** Waveform workers now running. */
    int worker_Count() const { return workers.size(); }

public slots:
    /** Plays the music from show time ms (only a running preview starts it). */
    void play_At(int ms);
    /** The preview's request to start the music at show time ms: only a show running
     *  outside the music starts it, so requests queued before it started leave it alone. */
    void start_At(int ms);
    /** Keeps the playing music within 50 ms of the preview's show time ms (GUI thread;
     *  the preview reaches it queued). */
    void resync_Music(int ms);
    /** Shows gain and offset on the form without recomputing anything. */
    void set_Boots_Offset(int boots, int offset);

    void open_Music();
    void play_Music();
    void pause_Music();
    void stop_Music();
    void step_Volume();
    void set_Volume(int v);
    void set_Boots(int v);
    void set_Offset(const QTime &t);

signals:
    void set_Lcd_Sig(int index, QString msstr);
    void clear_Data_Sig();
    /** Waveform points of one piece; the receiver owns the three vectors. */
    void set_Music_Data_Sig(QVector<double> *x_Data, QVector<double> *y_Data, QVector<double> *y2_Data);
    /** Every worker of the current computation has finished. */
    void cue_Show_Sig();

protected:
    bool event(QEvent *event) override;

private:
    /** The points of one piece, owned until they go to the timeline. */
    struct Piece_Points {
        std::unique_ptr<QVector<double>> x, y, y2;
    };

    void load_Waiting_Media();
    /** The player, with the media last set loaded. */
    MusicPlayer *loaded_Player();
    void start_Worker(WaveThread *worker);
    void remove_Worker(WaveThread *worker);
    /** Hands the timeline the points of the pieces that come next in time; all: every piece
     *  held, also after a piece that never came. */
    void pass_Pieces(bool all);
    void stop_Workers();
    /** Workers of the current computation are still at work. */
    bool computing() const;
    int play_Line_Ms() const;
    void set_Play_Buttons(int k);
    void set_Sound_Icon(int v);
    /** The open button shows the open music's file name, or "Open Music" when name is empty. */
    void show_Music_Name(const QString &name);

    QVector<WaveThread *> workers;
    /** The threads workers run in, started with the track; a computation runs one worker in each. */
    QVector<QThread *> wave_Threads;
    std::shared_ptr<WaveRun> current_Run;
    /** Pieces of the current computation that came before an earlier one, by piece: the timeline
     *  appends pieces in time order, where one that comes early would be merged into what it holds. */
    std::map<int, Piece_Points> early_Pieces;
    int next_Piece = 0;  ///< the piece that goes to the timeline next
    int volume = 20;
    int length_Ms = 0;
    MusicPlayer *player;
    QString waiting_Media;
    bool media_Waiting = false;  ///< waiting_Media is not loaded yet

    QPushButton *openMusicBtn = nullptr;
    QString music_Name;
    QPushButton *MusicPlayBtn = nullptr;
    QPushButton *MusicPauseBtn = nullptr;
    QPushButton *MusicStopBtn = nullptr;
    QPushButton *soundBtn = nullptr;
    QSlider *horizontalSlider = nullptr;
    QSpinBox *spinBox = nullptr;
    QTimeEdit *timeEdit = nullptr;
    CueGui *cueGui = nullptr;
};
