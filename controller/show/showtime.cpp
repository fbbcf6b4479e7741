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
    auto_fire_timer_sync = false;
    m_steadyLeadMs = kNoLead;
    internal.stop();
}

void ShowTime::setExternal(int ms)
{
    auto_fire_timer_ext = ms;
    m_arrivalLeadMs = ms - board_clock().nowMs();
}

void ShowTime::rereadExternal(int ms)
{
    setExternal(ms);
    if (m_steadyLeadMs != kNoLead)
        m_steadyLeadMs = m_arrivalLeadMs;
}

bool ShowTime::takeExternalStart()
{
    const bool starts = auto_fire_timer_sync;
    auto_fire_timer_sync = false;
    return starts;
}

void ShowTime::syncToExternal(int ms)
{
    auto_fire_timer = ms;
    m_steadyLeadMs = m_arrivalLeadMs;
}

void ShowTime::followExternal()
{
    auto_fire_timer = qMax(auto_fire_timer, auto_fire_timer_ext);
    m_steadyLeadMs = qMax(m_steadyLeadMs, m_arrivalLeadMs);
}

void ShowTime::slotPlayed(int slot)
{
    slot_last = slot;
    slot_next = slot + 1;
}

void ShowTime::holdFiresThrough(int slot)
{
    fires_held_through = qMax(fires_held_through, slot);
}

void ShowTime::rewindSlots()
{
    slot_last = -1;
    slot_next = 0;
    fires_held_through = -1;
}

ShowTime &show_time()
{
    static ShowTime time;
    return time;
}
