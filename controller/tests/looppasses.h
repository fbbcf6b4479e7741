#pragma once
// The window's 10 ms loop as its own timer runs it, watched pass by pass: what a test judges of
// the loop's work on a busy machine, where a pass may come late but does what it must when it
// comes. Each pass is kept with its time on its thread's CPU clock (what the scheduler gives other
// threads meanwhile does not count), whether it was a 40 ms step, the show slot played after it,
// how many fire commands and packets in all the air had carried after it, the time of the newest
// time code frame the show took by then and the newest frame the panel's link had brought. That
// no pass waits
// (for a dialog's answer, a command's end) the dialog seam tells (tests/support/dialoganswers.h).

#include "app/globals.h"
#include "hw/board_clock.h"
#include "show/showtime.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QVector>

#include <algorithm>
#include <functional>
#include <vector>

#include <time.h>

class LoopPasses : public QObject
{
public:
    struct Pass
    {
        qint64 cpuUs;
        bool step;
        int slotAfter;
        int airFiresAfter;
        int airPacketsAfter;
        bool testBusy;   ///< the test's own threads loaded the machine meanwhile
        qint64 atUs;     ///< board time at the pass's start
        int codeMs;      ///< the newest time code frame's time the show took by the pass's end, -1 before any
        int codeFrame;   ///< the newest time code frame the link brought by then (code_frame()), -1 for none
    };

    /** Watches every pass from now on; airFires counts the fire commands the air carried so far,
     *  airPackets all its packets (none where not given). */
    explicit LoopPasses(std::function<int()> airFires = [] { return 0; },
                        std::function<int()> airPackets = [] { return 0; })
        : count_air_fires(std::move(airFires))
        , count_air_packets(std::move(airPackets))
    {
        qApp->installEventFilter(this);
    }
    ~LoopPasses() override { qApp->removeEventFilter(this); }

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

    /** What most passes took on their thread's CPU clock while the test's own threads were quiet:
     *  the 90th percentile of those that sent nothing on the air (one that does waits on its thread
     *  for the radio's air time; a busy machine lengthens a pass now and then, a peer's work every
     *  pass it has some), in µs. */
    static qint64 most_cpu_us(const QVector<Pass> &passes)
    {
        std::vector<qint64> working;
        int airPackets = 0;
        for (const Pass &pass : passes) {
            if (!pass.testBusy && pass.airPacketsAfter == airPackets)
                working.push_back(pass.cpuUs);
            airPackets = pass.airPacketsAfter;
        }
        if (working.empty())
            return 0;
        const auto most = working.begin() + working.size() * 9 / 10;
        std::nth_element(working.begin(), most, working.end());
        return *most;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window's loop timer, named for tools that watch the event loop; the pass runs here,
        // in the timer's own event, so that what it did is read right after it.
        if (event->type() != QEvent::Timer || watched->objectName() != QLatin1String("loop_timer"))
            return false;
        const qint64 at = board_clock().nowUs();
        const qint64 before = cpu_us();
        watched->event(event);
        kept.append({cpu_us() - before, system_tick % 40 == 0, show_time().lastPlayedSlot(), count_air_fires(),
                     count_air_packets(), test_busy, at, show_time().external(), code_frame()});
        return true;
    }

private:
    /** The time code frame the panel's last status frame carried, LTC or MIDI, as
     *  ((hour * 60 + minute) * 60 + second) * 100 + frame; -1 where it carried none. */
    static int code_frame()
    {
        const auto packed = [](const auto &code) { return ((code.hour * 60 + code.minute) * 60 + code.second) * 100 + code.frame; };
        return time_ltc.present ? packed(time_ltc) : time_midi.present ? packed(time_midi) : -1;
    }

    /** The thread's time on its CPU clock so far, µs. */
    static qint64 cpu_us()
    {
        timespec cpu;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        return qint64(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000;
    }

    std::function<int()> count_air_fires;
    std::function<int()> count_air_packets;
    bool test_busy = false;
    QVector<Pass> kept;
};
