#pragma once
// Arithmetic of the external time codes the panel reports.

#include "app/globals.h"

/** Milliseconds of a time code at fps frames a second, the frames' part truncated: never ahead of
 *  the code, so that a slot this time reaches the code has reached. */
int external_time_ms(int hour, int minute, int second, int frame, int fps);
/** The LTC frame rate a highest frame number shows (23: 24, 24: 25, 29: 30); 0 for any other. */
int ltc_rate_from_highest_frame(int highest);
/** True when both codes give the same hours, minutes, seconds and frames. */
bool same_time_code(const LTC &a, const LTC &b);
