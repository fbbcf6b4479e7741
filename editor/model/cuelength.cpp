/*
 * Gives a cue's length from its stored events: the latest end for device and pyro cues, 0 without
 * events, 1000 for any other type.
 */
#include "cuelength.h"

#include <algorithm>

int cue_Length(const Cuedata_t &cue)
{
    switch (cue.type) {
    case 1: {
        int end = 0;
        for (const DmxEvent_t &e : cue.dmx_Events)
            end = std::max(end, e.off);
        return end;
    }
    case 2: {
        int end = 0;
        for (const FireEvent_t &e : cue.fire_Events)
            end = std::max(end, e.end);
        return end;
    }
    default:
        return 1000;
    }
}
