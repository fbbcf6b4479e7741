#pragma once

#include "records.h"

/** The cue's length in ms from its firing start (timecode - prefire), from its type and events:
 *  1000 for an empty cue or a note, the latest event end for device and pyro cues, 0 without events.
 *  Needs no drawing, so a download file can rely on it. */
int cue_Length(const Cuedata_t &cue);
