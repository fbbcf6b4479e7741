#pragma once
// Milliseconds of the board's monotonic clock. Hardware waits and the simulated
// air read time here, so tests can install a clock whose time they set.

#include <QtGlobal>

#include <atomic>

/** A source of monotonic milliseconds. */
class BoardClock
{
public:
    virtual ~BoardClock() = default;
    /** Milliseconds since an arbitrary start. */
    virtual qint64 nowMs() = 0;
};

/** A clock whose time the test sets; each reading may advance it by a step. The radio bus of the
 *  analyser's capture thread reads it too, so the time is atomic. */
class StubClock : public BoardClock
{
public:
    explicit StubClock(qint64 startMs = 0, qint64 stepPerReadMs = 0)
        : m_now(startMs), m_step(stepPerReadMs) {}
    qint64 nowMs() override { return m_now.fetch_add(m_step); }
    void set(qint64 ms) { m_now = ms; }
    void advance(qint64 ms) { m_now += ms; }
    void setStepPerRead(qint64 ms) { m_step = ms; }
private:
    std::atomic<qint64> m_now;
    std::atomic<qint64> m_step;
};

/** The clock in use: the steady system clock unless a test installed another. */
BoardClock &board_clock();
/** Installs clock (not owned) as the board clock; nullptr restores the system clock. */
void set_board_clock(BoardClock *clock);
