#include "show/ltcrate.h"

#include "show/timecode.h"

#include <algorithm>

namespace {

// New times arrive in the loop's passes, 10 ms apart: an arrival lies up to a pass after its
// frame, and a little more for the pass's own work.
constexpr qint64 kArrivalSpreadUs = 12000;
// New times in sequence before the period can tell a rate.
constexpr int kFramesToTell = 4;
// The lowest frame number that can end a second (24 frames a second).
constexpr int kLastFrameAt24 = 23;

int seconds_of(const LTC &code)
{
    return (code.hour * 60 + code.minute) * 60 + code.second;
}

// Whether next is the frame after code: the next frame number in the same second, or frame 0 of
// the next second after a frame that can end one.
bool follows(const LTC &code, const LTC &next)
{
    if (seconds_of(next) == seconds_of(code))
        return next.frame == code.frame + 1;
    return seconds_of(next) == seconds_of(code) + 1 && next.frame == 0 && code.frame >= kLastFrameAt24;
}

} // namespace

LtcRate::Arrival LtcRate::take(const LTC &code, qint64 us)
{
    if (m_any && same_time_code(code, m_last))
        return Arrival::Repeat;
    // A frame number the period's rate does not have: the period misled (a code running slow).
    m_highestFrame = std::max<int>(m_highestFrame, code.frame);
    if (m_periodRate > 0 && m_highestFrame >= m_periodRate)
        m_periodRate = 0;
    const bool inSequence = m_any && follows(m_last, code);
    m_any = true;
    m_last = code;
    if (!inSequence) {
        startRun(us);
        return Arrival::Jump;
    }
    m_wrapped = m_wrapped || code.frame == 0;
    ++m_runFrames;
    measure(us);
    return Arrival::New;
}

void LtcRate::startRun(qint64 us)
{
    m_runStartUs = us;
    m_runFrames = 0;
    m_earliestUs.fill(0);
    m_latestUs.fill(0);
    m_highestFitting = kRates.back();
}

void LtcRate::measure(qint64 us)
{
    if (m_periodRate > 0)
        return;
    int fitting = 0;
    int fits = 0;
    for (size_t i = 0; i < kRates.size(); ++i) {
        // Where this arrival lies against frame m_runFrames of rate i's grid from the run's start.
        const qint64 off = us - m_runStartUs - qint64(m_runFrames) * 1000000 / kRates[i];
        m_earliestUs[i] = std::min(m_earliestUs[i], off);
        m_latestUs[i] = std::max(m_latestUs[i], off);
        if (kRates[i] > m_highestFrame && m_latestUs[i] - m_earliestUs[i] <= kArrivalSpreadUs) {
            fitting = kRates[i];
            ++fits;
        }
    }
    // Arrivals held up beyond a pass fit no rate: then none is ruled out.
    m_highestFitting = fits > 0 ? fitting : kRates.back();
    if (m_runFrames >= kFramesToTell && fits == 1)
        m_periodRate = fitting;
}

int LtcRate::rate(int chosen) const
{
    if (m_wrapRate > 0)
        return m_wrapRate;
    if (m_periodRate > 0)
        return m_periodRate;
    return m_wrapped && chosen > m_highestFrame ? chosen : 0;
}

int LtcRate::readingRate(int chosen) const
{
    const int told = rate(chosen);
    return told > 0 ? told : m_highestFitting;
}
