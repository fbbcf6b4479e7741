#pragma once

#include <QElapsedTimer>
#include <QtGlobal>
#include <atomic>
#include <functional>

/** A monotonic millisecond counter: a change of the system time never moves it.
 *  Tests hand the show clock one whose value they set. */
class MonotonicClock
{
public:
    MonotonicClock() { started.start(); }
    virtual ~MonotonicClock() = default;
    virtual qint64 now_Ms() const { return started.elapsed(); }

private:
    QElapsedTimer started;
};

/** The show clock of the preview and the MIDI time code: show time = now - base. It is
 *  read and moved from the preview, the time-code and the GUI threads; each value is read
 *  and written whole. */
class ShowClock
{
public:
    /** source is not owned; without one the clock counts from its own monotonic timer. */
    explicit ShowClock(const MonotonicClock *source = nullptr);

    /** The show time in ms now, whether the clock runs or not. */
    int show_Ms() const;
    /** Show time ms is now; the clock runs. */
    void start_At(int ms);
    /** Show time ms is now; running or not stays as it was. */
    void move_To(int ms);
    /** Moves the show time back by ms (forward for a negative ms). */
    void shift_Back(qint64 ms) { base_Ms += ms; }
    void halt() { clock_Run = false; }
    bool running() const { return clock_Run; }
    /** started is called, in the starting thread, each time the clock starts; set while no
     *  thread starts it. */
    void on_Start(std::function<void()> started) { this->started = std::move(started); }

private:
    std::function<void()> started;
    MonotonicClock own_Source;
    const MonotonicClock *source;
    std::atomic<qint64> base_Ms{0};
    std::atomic<bool> clock_Run{false};
};
