#pragma once
// The window's own 10 ms loop on the real clock, as on the board, with the panel simulator on its
// links reading the DMX frames. A test runs the loop in stretches and judges each by the loop's own
// work (LoopMeter: the most thread CPU time from one pass's start to the next) and by the frames
// the panel read for the passes run, beside a stretch of the loop alone.

#include "hw/board_clock.h"
#include "loopmeter.h"
#include "panellinks.h"
#include "sim/panel_simulator.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>
#include <memory>

/** What the loop did over a stretch, and the DMX frames the panel read meanwhile. */
struct LoopRun
{
    int passes = 0;
    double longestHeldMs = 0;   ///< thread CPU time from one pass's start to the next, at most
    int frames = 0;
    QString meter;              ///< the meter's own words

    double framesPerPass() const { return passes > 0 ? double(frames) / passes : 0; }
    QString describe() const { return QStringLiteral("%1; %2 DMX frames").arg(meter).arg(frames); }
};

class RealClockLoop
{
public:
    ~RealClockLoop() { detach(); }

    /** The panel simulator on the program's links, before the window opens them. */
    void attach()
    {
        panel = std::make_unique<PanelSimulator>();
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

    /** A stretch from now. */
    void beginStretch()
    {
        meter.start();
        stretchFrames = panel->dmxFrames().size();
    }

    /** The event loop until done holds (at most 60 s) and passesAfter passes more have run: what
     *  the loop did since the stretch began. */
    LoopRun runUntil(const std::function<bool()> &done, int passesAfter)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 60000)
            QTest::qWait(10);
        const int passes = meter.passes_run() + passesAfter;
        while (meter.passes_run() < passes && waited.elapsed() < 120000)
            QTest::qWait(10);
        return {meter.passes_run(), meter.longest_between_passes_cpu_ms(),
                panel->dmxFrames().size() - stretchFrames, meter.describe()};
    }

    /** DMX frames the panel read since the stretch began. */
    int framesSince() const { return panel->dmxFrames().size() - stretchFrames; }

    LoopRun runFor(int passes)
    {
        return runUntil([] { return true; }, passes);
    }

    /** Judged by the loop's own work, which a busy machine does not change: its thread was held
     *  for at most heldMsMax of thread CPU time at once, and its passes sent at least half the DMX
     *  frames a pass sent alone, on this machine in the same run. */
    static void checkKept(const LoopRun &run, const LoopRun &alone, double heldMsMax)
    {
        const QString both = "with it: " + run.describe() + "; alone: " + alone.describe();
        QVERIFY2(alone.frames > 0, qPrintable(both));
        QVERIFY2(run.longestHeldMs < heldMsMax, qPrintable(both));
        QVERIFY2(run.framesPerPass() >= alone.framesPerPass() / 2, qPrintable(both));
    }

private:
    std::unique_ptr<PanelSimulator> panel;
    LoopMeter meter;
    int stretchFrames = 0;
};
