#pragma once
// The window's 10 ms loop as its own timer runs it, watched pass by pass: what a test judges of
// the loop's work on a busy machine, where a pass may come late but does what it must when it
// comes. Each pass is kept with its time on its thread's CPU clock and the time it spent asleep,
// waiting for something (its time on the clock less that on the CPU and that spent ready to run
// while other threads had the cores: neither changes on a busy machine), whether it was a 40 ms
// step, the show slot played after it, and how many fire commands and packets in all the air had
// carried after it.

#include "app/globals.h"
#include "show/showtime.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

class LoopPasses : public QObject
{
public:
    /** The longest a pass may sleep: as long as a write synced to a busy disk takes, not as long
     *  as a peer's answer or a script's run on a busy machine (a pass that waited for the list
     *  scripts slept for most of a second). */
    static constexpr qint64 longest_sleep_us = 50000;

    struct Pass
    {
        qint64 cpuUs;
        qint64 asleepUs;
        bool step;
        int slotAfter;
        int airFiresAfter;
        int airPacketsAfter;
        bool testBusy;   ///< the test's own threads loaded the machine meanwhile
    };

    /** Watches every pass from now on; airFires counts the fire commands the air carried so far,
     *  airPackets all its packets (none where not given). */
    explicit LoopPasses(std::function<int()> airFires = [] { return 0; },
                        std::function<int()> airPackets = [] { return 0; })
        : count_air_fires(std::move(airFires))
        , count_air_packets(std::move(airPackets))
        , schedstat(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
    {
        qApp->installEventFilter(this);
    }
    ~LoopPasses() override
    {
        qApp->removeEventFilter(this);
        close(schedstat);
    }

    const QVector<Pass> &passes() const { return kept; }
    /** The test's own threads load the process from now (busy) or no longer: the kernel's work
     *  for them, a stream of 100 MB through loopback say, is charged to whichever thread it
     *  interrupts, a pass too, whose CPU time is then not its own, and the process's memory
     *  they take in turn can keep a pass waiting for it. */
    void set_test_busy(bool busy) { test_busy = busy; }
    int steps() const
    {
        return int(std::count_if(kept.cbegin(), kept.cend(), [](const Pass &pass) { return pass.step; }));
    }

    /** What passes took while the test's own threads were quiet: most of them, on their thread's
     *  CPU clock (the 90th percentile of those that sent nothing on the air, since one that does
     *  waits on its thread for the radio's air time; a busy machine lengthens a pass now and then,
     *  a peer's work every pass it has some), and the longest asleep, in µs. */
    struct Work
    {
        qint64 mostUs = 0;
        qint64 longestAsleepUs = 0;
    };
    static Work work_of(const QVector<Pass> &passes)
    {
        Work work;
        std::vector<qint64> working;
        int airPackets = 0;
        for (const Pass &pass : passes) {
            if (!pass.testBusy) {
                if (pass.airPacketsAfter == airPackets)
                    working.push_back(pass.cpuUs);
                work.longestAsleepUs = qMax(work.longestAsleepUs, pass.asleepUs);
            }
            airPackets = pass.airPacketsAfter;
        }
        if (!working.empty()) {
            const auto most = working.begin() + working.size() * 9 / 10;
            std::nth_element(working.begin(), most, working.end());
            work.mostUs = *most;
        }
        return work;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window's loop timer, named for tools that watch the event loop; the pass runs here,
        // in the timer's own event, so that what it did is read right after it.
        if (event->type() != QEvent::Timer || watched->objectName() != QLatin1String("loop_timer"))
            return false;
        const Times before = times();
        watched->event(event);
        const Times after = times();
        const qint64 cpuUs = after.cpuUs - before.cpuUs;
        const qint64 readyUs = after.readyUs - before.readyUs;
        kept.append({cpuUs, after.clockUs - before.clockUs - cpuUs - readyUs, system_tick % 40 == 0,
                     show_time().lastPlayedSlot(), count_air_fires(), count_air_packets(), test_busy});
        return true;
    }

private:
    /** The thread's times so far: on the monotonic clock, on the CPU, and ready to run but not running. */
    struct Times
    {
        qint64 clockUs, cpuUs, readyUs;
    };
    Times times() const
    {
        // The CPU clock is read on its own: the scheduler's statistics bring a running thread's
        // CPU time up to date only at its next tick.
        timespec now;
        timespec cpu;
        clock_gettime(CLOCK_MONOTONIC, &now);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        char text[128] = {};
        qint64 cpuNs = 0;
        qint64 readyNs = 0;
        if (pread(schedstat, text, sizeof text - 1, 0) > 0)
            std::sscanf(text, "%lld %lld", &cpuNs, &readyNs);
        return {qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000, qint64(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000,
                readyNs / 1000};
    }

    std::function<int()> count_air_fires;
    std::function<int()> count_air_packets;
    bool test_busy = false;
    int schedstat;
    QVector<Pass> kept;
};
