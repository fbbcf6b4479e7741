#pragma once
// The show's time, with one owner: the show clock the player plays to, the external time code's
// time and its start, the internal clock that runs the show clock on real time, and the slots the
// player has reached. The player, the pages and the PC link ask it; nothing else keeps the show's
// time.

#include <QVector>
#include <QtGlobal>


/** The internal show clock: the board's monotonic clock while the show plays, so that show time
 *  keeps up with real time however late the loop's passes come, and never runs ahead of it. */
class ShowClock
{
public:
    /** Show time now, in whole milliseconds of board time since the show started. When the
     *  clock was stopped, or the show time was moved to current since the last reading, it runs
     *  on from current. */
    int read(int current);
    /** Whether the next read(current) starts the clock from current. */
    bool startsAt(int current) const { return !m_running || current != m_last; }
    /** Show time now as read() gives it, without moving the clock; -1 while it is stopped. */
    int peek() const;
    /** The show no longer plays: the next reading starts from the show time it is given. */
    void stop() { m_running = false; }
    /** The clock runs from show time ms at board time atUs. */
    void startAt(int ms, qint64 atUs);
    bool running() const { return m_running; }

private:
    bool m_running = false;
    qint64 m_zeroUs = 0;   // board time at which the show time read 0
    int m_last = 0;        // the show time last read
};

class ShowTime
{
public:
    /** The show clock: the show time in ms the player has reached. */
    int clock() const { return auto_fire_timer; }
    /** The show moves to ms (a stop, the position slider, the link's play from a position); the
     *  internal clock runs on from there. */
    void moveTo(int ms) { auto_fire_timer = m_followTo = ms; }
    /** Back at the show's start: clock and external time 0, the internal clock stopped. */
    void rewind();

    /** Whether the next reading of the internal clock starts it from the show clock. */
    bool internalClockStarts() const { return internal.startsAt(auto_fire_timer); }
    /** The show clock from the internal clock, which starts from the show clock when it was
     *  stopped or the show moved. */
    int readInternalClock() { return auto_fire_timer = internal.read(auto_fire_timer); }
    /** The internal clock's show time now without reading it; -1 while it is stopped. */
    int internalClockNow() const { return internal.peek(); }
    /** The show no longer plays on the internal clock. */
    void stopInternalClock() { internal.stop(); }

    /** A break of the time code beyond this, ahead or back, is a jump. */
    static constexpr int kSyncLimitMs = 159;
    /** A slot the show reaches later than this after its time queues none of its fires. */
    static constexpr int kMissedAfterMs = 1000;

    /** The external time code's time in ms, as the code says it; -1 before any. */
    int external() const { return auto_fire_timer_ext; }
    /** A frame of the code was read in this pass with the time ms, periodMs after the frame before
     *  it when the code runs on (one frame at its rate), lagMs at most behind the code's own time
     *  (a code read before it told its rate); readable when the code may be read from it (an LTC
     *  frame out of sequence waits for the next to confirm it). */
    void externalFrame(int ms, int periodMs, int lagMs = 0, bool readable = true);
    /** The frames read in this pass are taken, as sent one period apart up to now: the code breaks
     *  where a frame lies more than the sync limit (widened by that lag) from the frame before's
     *  time and a frame, unless the code was silent for a loss before it and comes back where the
     *  board time since predicts; it lands on the first readable frame from there. A controller
     *  held back reads a code that ran on, a pile of frames in sequence: no break. */
    void takeFrames();
    /** The newest frame taken is a reading of the code: the frames read in one pass are one
     *  reading. When the code broke since the last reading, it jumped: the show's next step
     *  synchronises to where it landed and the show follows it from there up to the reading;
     *  otherwise the show follows it up to the reading, however far behind the show has fallen. */
    void takeExternal();
    /** Where the code stands now by its last reading and the board time since it arrived; -1
     *  before any reading. */
    int externalNow() const;
    /** Whether no frame of the code has arrived for three 40 ms steps' time: the code is lost. A
     *  code at half speed, whose frames come up to 83 ms apart, is not. */
    bool codeLost() const;
    /** The show's position on the time code: where the code has led it since it jumped or started
     *  the show, or where the show ran on to without the code. */
    int position() const
    {
        return m_jumpTo >= 0 || auto_fire_timer_sync ? m_followTo : qMax(auto_fire_timer, m_followTo);
    }
    /** The time code starts the show at startMs, at or before the code's time: the next step
     *  takes startMs as the show's position and follows the code from there. */
    void startOnExternal(int startMs);
    /** Whether the time code started the show and the player has not taken its time yet. */
    bool externalStartWaits() const { return auto_fire_timer_sync; }
    /** Where the time code started the show, when it has since the last call, else -1; the start
     *  is taken. */
    int takeExternalStart();
    /** Whether the code jumped and the player has not synchronised to it yet. */
    bool externalJumpWaits() const { return m_jumpTo >= 0; }
    /** Where the code jumped to, when it has since the last call, else -1; the jump is taken. */
    int takeExternalJump();
    /** The show clock takes ms, by a synchronisation to the time code. */
    void syncToExternal(int ms) { auto_fire_timer = ms; }
    /** The show clock follows the time code up to the position it has led the show to; a code a
     *  little behind the clock is waited for, never followed back over slots already played. */
    void followExternal() { auto_fire_timer = position(); }
    /** Without fresh time code the show runs on by the board clock from the code's last frame, as
     *  the code would have, never ahead of where its last reading leads. A jump that waits for
     *  the frame that confirms it holds the show; once the code was silent for twice a loss's time
     *  the code jumped to that frame (externalJumpWaits()), and the show runs on from there; a jump
     *  that landed on a frame in sequence not read yet (the pass's newest frame was out of
     *  sequence) moves the show to its landing first. */
    void runOnWithoutCode();

    /** The show ended while the time code runs: the frames of that run start it no more; a code
     *  that goes back beyond the sync limit from its furthest time starts anew. */
    void endRunOnCode();
    /** Whether the show ended on the time code's run that still goes on. */
    bool codeRunEnded() const { return m_runEndedAt >= 0; }
    /** Another source of time code: no run of the last one holds the show back. */
    void forgetCodeRun() { m_runEndedAt = -1; }

    /** The last slot the player processed, -1 after a load, stop or rewind. */
    int lastPlayedSlot() const { return slot_last; }
    /** The slot the player plays next: the one after the last processed, or where the show moved. */
    int nextSlot() const { return slot_next; }
    /** The player processed slot; the one after it comes next. */
    void slotPlayed(int slot);
    /** The show moved: slot plays next. */
    void moveToSlot(int slot) { slot_next = slot; }
    /** The show from its first slot: none processed, slot 0 next, no run of the time code holding
     *  its start back. */
    void rewindSlots();

private:
    int auto_fire_timer = 0;
    int auto_fire_timer_ext = -1;
    bool auto_fire_timer_sync = false;
    int m_startAt = 0;       // where the time code started the show
    int m_followTo = 0;      // where the code leads the show: its furthest time since the last jump
    int m_jumpTo = -1;       // where the code jumped to, until the player synchronises
    int m_readMs = 0;        // the code's time at its last reading
    qint64 m_arrivalUs = -1; // board time at which the code's last reading arrived
    /** A frame of the code: its time, how long after the one before it is sent when the code runs
     *  on, and how far it may lie behind the code. */
    struct CodeFrame
    {
        int ms;
        int periodMs;
        int lagMs;
        bool readable;
    };
    QVector<CodeFrame> m_passFrames;   // the frames read in this pass
    CodeFrame m_frame{0, 0, 0, false}; // the code's last frame taken
    qint64 m_frameUs = -1;             // board time at which it arrived
    bool m_broke = false;              // the code broke and has not landed yet
    int m_landedAt = -1;               // where the code landed since its last reading
    int m_runEndedAt = -1;   // the code's furthest time on the run on which the show ended
    ShowClock internal;
    int slot_last = -1;
    int slot_next = 0;
};

/** The program's show time. */
ShowTime &show_time();
