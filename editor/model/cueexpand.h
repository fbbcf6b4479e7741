#pragma once

#include "records.h"

/** Rebuilds the cue's dmx_Events from its devices; empties fire_Events. */
void dmx_Cue_Expand(Cuedata_t *cue);
/** Rebuilds the cue's fire_Events from its addresses; empties dmx_Events. */
void pyro_Cue_Expand(Cuedata_t *cue);
