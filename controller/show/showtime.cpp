#include "show/showtime.h"

#include "hw/board_clock.h"

#include <utility>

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

void ShowClock::startAt(int ms, qint64 atUs)
{
    m_zeroUs = atUs - qint64(ms) * 1000;
    m_running = true;
    m_last = ms;
}

void ShowTime::rewind()
{
    auto_fire_timer = 0;
    auto_fire_timer_ext = 0;
    auto_fire_timer_sync = false;
    m_followTo = 0;
    m_jumpTo = -1;
    internal.stop();
}

namespace {
// No frame of the code for three 40 ms steps is a loss.
constexpr qint64 kLostAfterUs = 3 * 40 * 1000;
}

void ShowTime::externalFrame(int ms, int periodMs, int lagMs, bool readable)
{
    m_passFrames.append(CodeFrame{ms, periodMs, lagMs, readable});
}

void ShowTime::takeFrames()
{
    if (m_passFrames.isEmpty())
        return;
    const qint64 now = board_clock().nowUs();
    // The frames that waited together were sent a period apart, the newest just now.
    qint64 sentUs = now;
    for (const CodeFrame &frame : m_passFrames)
        sentUs -= qint64(frame.periodMs) * 1000;
    for (const CodeFrame &frame : qAsConst(m_passFrames)) {
        sentUs = qMax(sentUs + qint64(frame.periodMs) * 1000, m_frameUs);
        if (m_frameUs >= 0) {
            // A frame that may lag the code, or the one before, may step by that much more.
            const int limit = kSyncLimitMs + qMax(frame.lagMs, m_frame.lagMs);
            const bool runsOn = qAbs(frame.ms - (m_frame.ms + frame.periodMs)) <= limit;
            const qint64 silentUs = sentUs - m_frameUs;
            const bool cameBack = silentUs >= kLostAfterUs && qAbs(qint64(frame.ms) - (m_frame.ms + silentUs / 1000)) <= limit;
            m_broke = m_broke || (!runsOn && !cameBack);
        }
        if (m_broke && frame.readable) {
            m_broke = false;
            m_landedAt = frame.ms;
        }
        m_frame = frame;
        m_frameUs = sentUs;
    }
    m_frameUs = now;
    m_passFrames.clear();
}

void ShowTime::takeExternal()
{
    takeFrames();
    const int ms = m_frame.ms;
    auto_fire_timer_ext = m_readMs = ms;
    m_arrivalUs = m_frameUs;
    if (m_runEndedAt >= 0)
        m_runEndedAt = ms < m_runEndedAt - kSyncLimitMs ? -1 : qMax(m_runEndedAt, ms);
    const int landedAt = std::exchange(m_landedAt, -1);
    if (landedAt >= 0) {
        m_jumpTo = landedAt;
        m_followTo = ms;
    } else {
        m_followTo = qMax(m_followTo, ms);
    }
}

int ShowTime::externalNow() const
{
    if (m_arrivalUs < 0)
        return -1;
    return int(m_readMs + (board_clock().nowUs() - m_arrivalUs) / 1000);
}

bool ShowTime::codeLost() const
{
    return m_frameUs < 0 || board_clock().nowUs() - m_frameUs >= kLostAfterUs;
}

void ShowTime::startOnExternal(int startMs)
{
    auto_fire_timer_sync = true;
    m_startAt = startMs;
    m_jumpTo = -1;
    m_followTo = qMax(startMs, auto_fire_timer_ext);
}

int ShowTime::takeExternalStart()
{
    if (!auto_fire_timer_sync)
        return -1;
    auto_fire_timer_sync = false;
    return m_startAt;
}

int ShowTime::takeExternalJump()
{
    return std::exchange(m_jumpTo, -1);
}

void ShowTime::runOnWithoutCode()
{
    // A jump confirmed in a pass whose newest frame was out of sequence has not been read: the code
    // landed there, and the show moves there to run on from it, not from before the jump.
    const int landedAt = std::exchange(m_landedAt, -1);
    if (landedAt >= 0) {
        auto_fire_timer_ext = m_readMs = m_jumpTo = m_followTo = landedAt;
        m_arrivalUs = m_frameUs;
        return;
    }
    // A jump waiting for the frame that confirms it leaves the code's time unknown: the show waits
    // for that frame as long as for a loss again; then the jump's frame is the code's last, and
    // the show moves there to run on from it.
    if (m_broke) {
        if (board_clock().nowUs() - m_frameUs < 2 * kLostAfterUs)
            return;
        m_broke = false;
        auto_fire_timer_ext = m_readMs = m_jumpTo = m_followTo = m_frame.ms;
        m_arrivalUs = m_frameUs;
        return;
    }
    if (!internal.running()) {
        // A frame the code sent since its last reading (out of sequence, yet running on) is the
        // last the code said: the show runs on from it, never ahead of where the reading leads.
        const qint64 byReadingMs = m_readMs + (m_frameUs - m_arrivalUs) / 1000;
        internal.startAt(qMax(0, int(qMin<qint64>(byReadingMs, m_frame.ms))), m_frameUs);
    }
    auto_fire_timer = qMax(auto_fire_timer, internal.peek());
    m_followTo = qMax(m_followTo, auto_fire_timer);
}

void ShowTime::endRunOnCode()
{
    m_runEndedAt = qMax(0, m_readMs);
}

void ShowTime::slotPlayed(int slot)
{
    slot_last = slot;
    slot_next = slot + 1;
}

void ShowTime::rewindSlots()
{
    slot_last = -1;
    slot_next = 0;
    m_runEndedAt = -1;
}

ShowTime &show_time()
{
    static ShowTime time;
    return time;
}
