#pragma once

#include "records.h"

/** The longest show a controller plays: 3,600,000 slots of 40 ms. Cue times stay within it, so
 *  that their sums and products fit an int of ms. */
constexpr qint64 max_Show_Ms = 40LL * 3600 * 1000;

/** The end of the cue's last event in ms from its firing start, as expansion would give it,
 *  computed in 64 bits from its fields (durf, inter, cycf, times, mode and the number of devices
 *  or addresses, all non-negative). */
qint64 cue_Expansion_End(const Cuedata_t &cue);

/** Rebuilds the cue's dmx_Events from its devices; empties fire_Events. */
void dmx_Cue_Expand(Cuedata_t *cue);
/** Rebuilds the cue's fire_Events from its addresses; empties dmx_Events. */
void pyro_Cue_Expand(Cuedata_t *cue);
