#include "show/showtime.h"

#include "hw/board_clock.h"

int ShowClock::read(int current)
{
    if (startsAt(current)) {
        m_zeroUs = board_clock().nowUs() - qint64(current) * 1000;
        m_running = true;
    }
    m_last = peek();
    return m_last;
}

int ShowClock::peek() const
{
    if (!m_running)
        return -1;
    return int((board_clock().nowUs() - m_zeroUs) / 1000);
}

void ShowTime::rewind()
{
    auto_fire_timer = 0;
    auto_fire_timer_ext = 0;
    internal.stop();
}

bool ShowTime::takeExternalStart()
{
    const bool starts = auto_fire_timer_sync;
    auto_fire_timer_sync = false;
    return starts;
}

ShowTime &show_time()
{
    static ShowTime time;
    return time;
}
