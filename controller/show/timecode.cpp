#include "show/timecode.h"

int external_time_ms(int hour, int minute, int second, int frame, int fps)
{
    const int t = (hour * 3600 + minute * 60 + second) * 1000 + (fps > 0 ? frame * 1000 / fps : 0);
    return t / 40 * 40 + (t % 40 > 20 ? 40 : 0);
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

LTC next_ltc_frame(const LTC &code, int fps)
{
    LTC next = code;
    if (++next.frame >= fps) {
        next.frame = 0;
        if (++next.second >= 60) {
            next.second = 0;
            if (++next.minute >= 60) {
                next.minute = 0;
                ++next.hour;
            }
        }
    }
    return next;
}

bool same_time_code(const LTC &a, const LTC &b)
{
    return a.frame == b.frame && a.second == b.second && a.minute == b.minute && a.hour == b.hour;
}
