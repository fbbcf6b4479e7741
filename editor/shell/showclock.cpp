/*
 * Keeps show time as an offset from a monotonic source: start_At and move_To set the offset, and
 * show_Ms subtracts it.
 */
#include "showclock.h"

ShowClock::ShowClock(const MonotonicClock *source) : source(source ? source : &own_Source) {}

int ShowClock::show_Ms() const
{
    return int(source->now_Ms() - base_Ms);
}

void ShowClock::start_At(int ms)
{
    move_To(ms);
    clock_Run = true;
    if (started)
        started();
}

void ShowClock::move_To(int ms)
{
    base_Ms = source->now_Ms() - ms;
}
