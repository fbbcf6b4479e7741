#pragma once
// The show's time, with one owner: the show clock the player plays to, the external time code's
// time and its start, the internal clock that runs the show clock on real time, and the slots the
// player has reached. The player, the pages and the PC link ask it; nothing else keeps the show's
// time.

#include <QtGlobal>

#include <limits>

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
    void moveTo(int ms) { auto_fire_timer = ms; }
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

    /** The external time code's time in ms, as the code says it; -1 before any. */
    int external() const { return auto_fire_timer_ext; }
    /** The time code's time ms arrived now. */
    void setExternal(int ms);
    /** As setExternal, with the code read at another rate than its last time: the step between
     *  the two is the reading's, not a jump of the code. */
    void rereadExternal(int ms);
    /** The time code starts the show: the player's next step takes its time as the clock. */
    void startOnExternal() { auto_fire_timer_sync = true; }
    /** Whether the time code started the show and the player has not taken its time yet. */
    bool externalStartWaits() const { return auto_fire_timer_sync; }
    /** Whether the time code started the show since the last call; the start is taken. */
    bool takeExternalStart();
    /** The show clock takes ms, by a synchronisation to the time code: how far the code leads the
     *  board clock is taken afresh. */
    void syncToExternal(int ms);
    /** The show clock follows the time code up to its time; a code a little behind it is waited
     *  for, never followed back over slots already played. */
    void followExternal();
    /** Whether the time code leads the board clock by more than limitMs beyond its lead since the
     *  last synchronisation: it jumped ahead, rather than ran on while the board or its frames
     *  were held up (those arrive late, with less lead). */
    bool externalLeapsAhead(int limitMs) const { return m_arrivalLeadMs > m_steadyLeadMs + limitMs; }

    /** The last slot the player processed, -1 after a load, stop or rewind. */
    int lastPlayedSlot() const { return slot_last; }
    /** The slot the player plays next: the one after the last processed, or where the show moved. */
    int nextSlot() const { return slot_next; }
    /** The player processed slot; the one after it comes next. */
    void slotPlayed(int slot);
    /** The show moved: slot plays next. */
    void moveToSlot(int slot) { slot_next = slot; }
    /** The show goes back over slots whose fire commands have left: slots up to slot play their DMX
     *  values again but queue no fire command, until the stop or the next load. */
    void holdFiresThrough(int slot);
    /** Whether slot queues no fire command. */
    bool firesHeldAt(int slot) const { return slot <= fires_held_through; }
    /** The show from its first slot: none processed, slot 0 next, no fire held. */
    void rewindSlots();

private:
    int auto_fire_timer = 0;
    int auto_fire_timer_ext = -1;
    bool auto_fire_timer_sync = false;
    // The time code's time less the board time, at the last arrival and at its most since the last
    // synchronisation: frames held up on their way arrive with less.
    qint64 m_arrivalLeadMs = 0;
    qint64 m_steadyLeadMs = kNoLead;
    static constexpr qint64 kNoLead = std::numeric_limits<qint64>::min() / 2;
    ShowClock internal;
    int slot_last = -1;
    int slot_next = 0;
    int fires_held_through = -1;
};

/** The program's show time. */
ShowTime &show_time();
