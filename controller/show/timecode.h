#pragma once
// Arithmetic of the external time codes the panel reports.

#include "app/globals.h"

/** Milliseconds of a time code at fps frames a second, rounded to the 40 ms slot grid
 *  (a remainder of 20 rounds down, 21 up). */
int external_time_ms(int hour, int minute, int second, int frame, int fps);
/** The LTC frame rate a highest frame number shows (23: 24, 24: 25, 29: 30); 0 for any other. */
int ltc_rate_from_highest_frame(int highest);
/** The LTC time one frame after code at fps frames a second (hours do not wrap). */
LTC next_ltc_frame(const LTC &code, int fps);
/** True when both codes give the same hours, minutes, seconds and frames. */
bool same_time_code(const LTC &a, const LTC &b);
