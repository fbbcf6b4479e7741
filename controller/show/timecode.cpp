/*
 * Time code arithmetic: fields to milliseconds, an LTC rate from its highest frame number, and a
 * field-by-field comparison.
 */
#include "show/timecode.h"

int external_time_ms(int hour, int minute, int second, int frame, int fps)
{
    // Frame 12 at 25 fps adds 480 ms.
    return (hour * 3600 + minute * 60 + second) * 1000 + (fps > 0 ? frame * 1000 / fps : 0);
}

int ltc_rate_from_highest_frame(int highest)
{
    switch (highest) {
    case 23:
        return 24;
    case 24:
        return 25;
    case 29:
        return 30;
    default:
        return 0;
    }
}

bool same_time_code(const LTC &a, const LTC &b)
{
    return a.frame == b.frame && a.second == b.second && a.minute == b.minute && a.hour == b.hour;
}
