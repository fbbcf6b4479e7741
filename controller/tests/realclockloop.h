#pragma once
// The window's own 10 ms loop on the real clock, as on the board, with the panel simulator on its
// links reading the DMX frames. A test runs the loop in stretches and judges each by the loop's own
// work, which a busy machine does not change: the most thread CPU time from one pass's start to the
// next (LoopMeter), and a DMX frame reaching the panel for every 40 ms step the loop made.

#include "app/globals.h"
#include "hw/board_clock.h"
#include "link/panel_link.h"
#include "loopmeter.h"
#include "panellinks.h"
#include "sim/panel_simulator.h"
#include "waitfor.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>
#include <memory>

/** What the loop did over a stretch, and the DMX frames the panel read meanwhile. */
struct LoopRun
{
    int passes = 0;
    double longestHeldMs = 0;   ///< thread CPU time from one pass's start to the next, at most
    int steps = 0;              ///< passes that were 40 ms steps, each sending a DMX frame
    int frames = 0;             ///< the steps' frames the panel read (not its power readings)
    QString meter;              ///< the meter's own words

    QString describe() const { return QStringLiteral("%1; %2 DMX frames read of %3 steps").arg(meter).arg(frames).arg(steps); }
};

class RealClockLoop
{
public:
    RealClockLoop()
    {
        meter.after_each_pass([this] {
            if (system_tick % 40 == 0)
                ++steps;
        });
    }
    ~RealClockLoop() { detach(); }

    /** The panel simulator on the program's links, before the window opens them. */
    void attach()
    {
        panel = std::make_unique<PanelSimulator>();
        QObject::connect(panel.get(), &PanelSimulator::dmxFrameReceived, panel.get(), [this](const ReceivedDmxFrame &frame) {
            if (frame.command() != kDmxReadPower)
                ++frames;
        });
        QVERIFY(attach_panel(*panel));
    }

    /** From now the loop runs on the real clock and the panel reads its DMX frames. */
    void start()
    {
        set_board_clock(nullptr);
        panel->watchDmxLink();
    }

    void detach()
    {
        if (!panel)
            return;
        detach_panel();
        panel.reset();
    }

    /** A stretch from now; what the link holds now was sent before it. */
    void beginStretch()
    {
        panel->readDmxLink();
        meter.start();
        steps = frames = 0;
    }

    /** The event loop until done holds (at most half the bound of a wait) and passesAfter passes
     *  more have run (within the bound): what the loop did since the stretch began. */
    LoopRun runUntil(const std::function<bool()> &done, int passesAfter)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < generous_Wait_Ms / 2)
            QTest::qWait(10);
        const int passes = meter.passes_run() + passesAfter;
        while (meter.passes_run() < passes && waited.elapsed() < generous_Wait_Ms)
            QTest::qWait(10);
        return {meter.passes_run(), meter.longest_between_passes_cpu_ms(), steps, frames, meter.describe()};
    }

    /** The steps' DMX frames the panel read since the stretch began. */
    int framesSince() const { return frames; }

    LoopRun runFor(int passes)
    {
        return runUntil([] { return true; }, passes);
    }

    /** Judged by the loop's own work: its thread was held for at most heldMsMax of thread CPU
     *  time at once, and every step of the stretch sent its DMX frame to the panel. The loop goes
     *  on until the panel has read what the link still holds (at most half the bound of a wait): a lost frame never
     *  lets it catch up. */
    void checkKept(const LoopRun &run, double heldMsMax)
    {
        QElapsedTimer waited;
        waited.start();
        while (frames < steps && waited.elapsed() < generous_Wait_Ms / 2)
            QTest::qWait(1);
        const QString words = run.describe() + QStringLiteral("; by now %1 DMX frames read of %2 steps").arg(frames).arg(steps);
        QVERIFY2(run.steps > 0, qPrintable(words));
        QVERIFY2(run.longestHeldMs < heldMsMax, qPrintable(words));
        QVERIFY2(frames >= steps, qPrintable(words));
    }

private:
    std::unique_ptr<PanelSimulator> panel;
    LoopMeter meter;
    int steps = 0;
    int frames = 0;
};
