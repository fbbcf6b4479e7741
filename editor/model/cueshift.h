#pragma once

/** Where the cue reader moves the first cue it reads: pasting at the mouse and adding a
 *  project; the other cues keep their distances to it. */
struct CueShift_t {
    double timecode = 0;  ///< ms
    double y = 0;         ///< plot pixels
};
