#pragma once
// Waiting, without running the event loop (so that the window's own timer stays quiet), for the
// DMX frames the program wrote to reach the panel simulator.

#include "sim/panel_simulator.h"

#include <QThread>

/** Reads the DMX link until the simulator holds count frames in all, for at most about 2 s;
 *  gives the number of frames it holds then. */
inline int wait_for_dmx_frames(PanelSimulator &sim, int count)
{
    for (int i = 0; i < 2000 && sim.dmxFrames().size() < count; ++i) {
        sim.readDmxLink();
        if (sim.dmxFrames().size() < count)
            QThread::usleep(1000);
    }
    return sim.dmxFrames().size();
}
