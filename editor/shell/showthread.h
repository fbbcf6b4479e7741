#pragma once

#include "showcue.h"

#include <QObject>
#include <QPointer>
#include <QVector>
#include <atomic>
#include <mutex>

class QThread;
class QTimer;
class ShowClock;
class Showbase;

/** The playback preview: in its own thread, every 10 ms, it follows the show clock,
 *  shows the current time and the time to the next cue, keeps the music in step, marks
 *  the cue table's rows and starts one worker per cue that begins. It plays a copy of the
 *  cue list that the GUI thread hands it with hand_Cues. */
class Showthread : public QObject
{
    Q_OBJECT
public:
    /** clock is not owned and outlives the preview. */
    explicit Showthread(ShowClock *clock, QObject *parent = nullptr);
    /** The workers must have been ended (end_Workers) in the preview's thread. */
    ~Showthread() override;

    /** Before the move to the preview thread: keeps the count of running cues of a
     *  non-zero type, creates the tick and connects play_Sig and cues_Handed_Sig. */
    void init(std::atomic<int> *active_Count);

    void set_Cues(const ShowCues &cues);
    /** From the window's thread: the preview plays cues from its next event on. They go through a
     *  standard lock, which the thread sanitizer sees, not as a queued signal's copy. */
    void hand_Cues(ShowCues cues);
    /** Starts the clock at show time ms. */
    void set_Base_Time(int ms);
    void show_Tick();
    void pause_Show();
    /** Stops and rewinds: to the music's start, or to 0 when standing there already. */
    void stop_Show();
    void seek_Show(int ms);
    /** Ends one worker; a worker that is gone already is left alone. */
    void delete_Showbase(Showbase *worker);
    /** Ends every worker and waits (bounded) for their threads. */
    void end_Workers();
    /** Stop, then end_Workers: what the window did before it asked is seen here, and what this did
     *  is the window's once its blocking call returns. */
    Q_INVOKABLE void stop_And_End_Workers();

    int worker_Count() const { return base_List.size(); }
    const QVector<Showbase *> &workers() const { return base_List; }

signals:
    void basetime_Sig(int ms);
    void set_table_show_Sig(Cuedata_t *data, int mode, bool flag);
    void set_table_state_Sig(int ms, bool flag);
    void set_cue_Sig(int dmx, bool showflag);
    void set_fire_Sig(int ex, int ch, bool showflag);
    /** The music is to play from show time ms (it has not started yet). */
    void set_Play_Sig(int ms);
    void send_time_ms_sig(int ms);
    void set_Lcd_Sig(int index, QString time);
    void play_Sig(int ms);
    void nexlcd_sheet_Sig(bool flag);
    /** The music plays: keep it within 50 ms of show time ms. */
    void resync_Sig(int ms);
    /** hand_Cues left a list to take. */
    void cues_Handed_Sig();

private:
    void scan_Cues(int t);
    void start_Cue(int index, int t);
    /** After a jump to ms: the scan's start row and the "nex" label. */
    void settle_At(int ms);
    void take_Handed_Cues();

    ShowClock *clock;
    ShowCues cue_List;
    std::mutex handed_Lock;
    ShowCues handed_Cues;
    bool cues_Handed = false;  ///< handed_Cues waits to be taken
    QVector<Showbase *> base_List;
    QVector<QPointer<QThread>> ending_Threads;
    QTimer *show_Timer = nullptr;
    std::atomic<int> *active_Count = nullptr;
    int queued_Row = 0;
    int stop_Ms = 0;
    int next_Flash = 0;
    /** Stop was the last thing done to the clock: a second Stop goes to 0. */
    bool standing_Stopped = true;
    quint64 worker_Serial = 0;
};
