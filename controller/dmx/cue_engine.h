#pragma once
// dmx/: the super DMX cue engine. One pass at a given tick walks the cue grid of the loaded scene,
// starts and stops the devices of the running rows in their direction patterns, repeats rows and
// chains, and takes stopped rows off their devices. It knows no widget: it reports what the pages
// redraw.

#include <QtGlobal>

/** What one pass changed. */
struct CuePassReport
{
    bool any_running = false;     ///< some row runs (dev_running_flag)
    quint8 changed_columns = 0;   ///< bit c: a key of column c (key % 8) started, stopped or ended
    bool key_went_dark = false;   ///< a key's chain ended: its lamp goes out
};

/** One pass of the engine over cue and dev_super at tick (ms, a multiple of 10).
 *  Times act on the 10 ms grid: each of time_d, time_t and time_p is rounded to the nearest
 *  10 ms, time_t to at least 10, so every step falls on a pass. Device numbers outside the scene,
 *  device types the libraries lack and effects outside their type start nothing. A device is
 *  running exactly while its running_cue list is not empty. */
CuePassReport run_cue_engine(qint64 tick);
