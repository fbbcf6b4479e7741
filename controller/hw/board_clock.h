#pragma once
// The board's monotonic clock. Hardware waits, the show clock and the simulated air read time
// here, so tests can install a clock whose time they set.

#include <QtGlobal>

#include <atomic>

/** A source of monotonic time. */
class BoardClock
{
public:
    virtual ~BoardClock() = default;
    /** Microseconds since an arbitrary start. */
    virtual qint64 nowUs() = 0;
    /** Milliseconds since the same start. */
    qint64 nowMs() { return nowUs() / 1000; }
    /** Called on every turn of a busy wait on the hardware: a simulated clock lets a little time
     *  pass there, as real time does. */
    virtual void idle() {}
};

/** A clock whose time the test sets; each reading may advance it by a step, and each turn of a
 *  busy wait advances it by kIdleUs. The analyser's capture thread reads it too, so it is atomic. */
class StubClock : public BoardClock
{
public:
    static constexpr qint64 kIdleUs = 100;

    explicit StubClock(qint64 startMs = 0, qint64 stepPerReadMs = 0)
        : m_nowUs(startMs * 1000), m_stepUs(stepPerReadMs * 1000) {}
    qint64 nowUs() override { return m_nowUs.fetch_add(m_stepUs); }
    void idle() override { m_nowUs += kIdleUs; }
    void set(qint64 ms) { m_nowUs = ms * 1000; }
    void setUs(qint64 us) { m_nowUs = us; }
    void advance(qint64 ms) { m_nowUs += ms * 1000; }
    void setStepPerRead(qint64 ms) { m_stepUs = ms * 1000; }
private:
    std::atomic<qint64> m_nowUs;
    std::atomic<qint64> m_stepUs;
};

/** The clock in use: the steady system clock unless a test installed another. */
BoardClock &board_clock();
/** Installs clock (not owned) as the board clock; nullptr restores the system clock. */
void set_board_clock(BoardClock *clock);
