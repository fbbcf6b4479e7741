#include "show/ltcrate.h"

#include "show/timecode.h"

#include <algorithm>

namespace {

// New times arrive in the loop's passes, 10 ms apart: an arrival lies up to a pass after its
// frame, and a little more for the pass's own work. Arrivals that fit a rate's grid this closely
// fit that rate.
constexpr qint64 kArrivalSpreadUs = 12000;
// Arrivals a late pass or a late panel held up spread further, but not this far while another rate
// still fits them: a rate whose grid they leave by more is not the code's.
constexpr qint64 kRuledOutSpreadUs = 25000;
// New times in sequence after a run's first before their spacing tells anything: over four
// spacings the grids of 30 frames a second and of 25 or 24 part by more than arrivals spread. Read
// meanwhile at 30, a code of 25 or 24 lags its reading by less than a slot.
constexpr int kSpacingsToTell = 4;
// The lowest frame number that can end a second (24 frames a second).
constexpr int kLastFrameAt24 = 23;

unsigned bit_of(size_t i)
{
    return 1u << i;
}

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
    m_highestFrame = std::max<int>(m_highestFrame, code.frame);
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
}

void LtcRate::measure(qint64 us)
{
    unsigned fits = 0;
    unsigned far = 0;
    for (size_t i = 0; i < kRates.size(); ++i) {
        // Where this arrival lies against frame m_runFrames of rate i's grid from the run's start.
        const qint64 off = us - m_runStartUs - qint64(m_runFrames) * 1000000 / kRates[i];
        m_earliestUs[i] = std::min(m_earliestUs[i], off);
        m_latestUs[i] = std::max(m_latestUs[i], off);
        const qint64 spread = m_latestUs[i] - m_earliestUs[i];
        if (spread <= kArrivalSpreadUs)
            fits |= bit_of(i);
        else if (spread > kRuledOutSpreadUs)
            far |= bit_of(i);
    }
    // Arrivals held up fit no rate: they rule nothing out. Ruled out is only a rate they leave far
    // behind while another fits them closely: a rate taken for too low would read the code ahead of
    // itself. The run's verdict stands for the code until another run tells otherwise.
    if (m_runFrames < kSpacingsToTell || fits == 0 || far == 0)
        return;
    m_spacingAllows = kEveryRate & ~far;
}

unsigned LtcRate::allowed() const
{
    unsigned byFrames = 0;
    for (size_t i = 0; i < kRates.size(); ++i) {
        if (kRates[i] > m_highestFrame && (m_wrapRate == 0 || kRates[i] == m_wrapRate))
            byFrames |= bit_of(i);
    }
    if (byFrames == 0)
        return bit_of(kRates.size() - 1);
    return (byFrames & m_spacingAllows) ? (byFrames & m_spacingAllows) : byFrames;
}

int LtcRate::rate(int chosen) const
{
    if (m_wrapRate > 0)
        return m_wrapRate;
    const unsigned rates = allowed();
    for (size_t i = 0; i < kRates.size(); ++i) {
        // Frame numbers alone leave the rate to the wrap.
        if (rates == bit_of(i) && m_spacingAllows != kEveryRate)
            return kRates[i];
        if (m_wrapped && kRates[i] == chosen && (rates & bit_of(i)))
            return chosen;
    }
    return 0;
}

int LtcRate::readingRate() const
{
    const unsigned rates = allowed();
    for (size_t i = kRates.size(); i-- > 0;) {
        if (rates & bit_of(i))
            return kRates[i];
    }
    return kRates.back();
}

int LtcRate::readingLagMs(int frame) const
{
    const unsigned rates = allowed();
    size_t lowest = 0;
    while (!(rates & bit_of(lowest)))
        ++lowest;
    return frame * 1000 / kRates[lowest] - frame * 1000 / readingRate();
}
