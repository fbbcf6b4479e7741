#pragma once
// The thread CPU time of each pass of the controller window's main loop, as its own loop timer
// ("loop_timer") runs it: the pass's own work, whatever else the machine does meanwhile. The first
// pass after the clock began is only found, not timed.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <algorithm>

#include <time.h>

class PassCpuClock : public QObject
{
public:
    /** Watches the passes of the window's loop timer from now on (the application's one). */
    PassCpuClock() { QCoreApplication::instance()->installEventFilter(this); }
    ~PassCpuClock() override { QCoreApplication::instance()->removeEventFilter(this); }

    /** The longest pass since the clock began or restarted, in microseconds of thread CPU time. */
    double longestUs() const { return longest_us; }
    int passesTimed() const { return passes; }
    void restart()
    {
        longest_us = 0;
        passes = 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Timer || watched->objectName() != QLatin1String("loop_timer"))
            return false;
        if (watched != loop) {
            loop = watched;
            // Called after the window's own pass: its slot was connected first.
            connect(static_cast<QTimer *>(loop), &QTimer::timeout, this, [this] {
                if (started_us < 0)
                    return;
                longest_us = std::max(longest_us, thread_cpu_us() - started_us);
                ++passes;
                started_us = -1;
            });
        }
        started_us = thread_cpu_us();
        return false;
    }

private:
    static double thread_cpu_us()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
    }

    QObject *loop = nullptr;
    double started_us = -1;
    double longest_us = 0;
    int passes = 0;
};
