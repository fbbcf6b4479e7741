#pragma once
// The frame rate of an LTC code, as the code itself tells it. The panel delivers each new time as
// it decodes the frame, so the times at which new times in sequence arrive show the period of the
// frames (33.3 ms at 30 frames a second, 40 ms at 25, 41.7 ms at 24): five frames whose arrivals
// fit one rate closely and leave another far behind rule that other out. A frame number rules out
// every rate that does not have it, and the frame numbers' wrap (the highest number before frame 0)
// tells the rate outright, whatever the spacing said. The code is read at the highest rate it still
// allows, the earliest time its frame can stand for: read at too low a rate it would run ahead of
// itself, read too high it only lags, by less than a slot until the spacing tells.

#include "app/globals.h"

#include <array>

class LtcRate
{
public:
    /** How a status frame's LTC time stands to the one before. */
    enum class Arrival {
        New,      ///< the next frame, or frame 0 of the next second
        Repeat,   ///< the same time again
        Jump      ///< anything else: a new run of frames starts here
    };

    /** The LTC time of a status frame that arrived at board time us. */
    Arrival take(const LTC &code, qint64 us);
    /** The frame numbers' wrap showed rate (24, 25 or 30). */
    void wrapShows(int rate) { m_wrapRate = rate; }
    /** The rate the code told: its wrap, or the only rate its frames and their spacing leave; else
     *  chosen once the code has wrapped without telling and still allows chosen; 0 while unknown. */
    int rate(int chosen) const;
    /** The rate to read the code at: the highest it still allows. */
    int readingRate() const;
    /** How far a reading at readingRate() of the frame numbered frame may lie behind the code's
     *  time: that frame's time at the lowest rate the code still allows, less its reading. */
    int readingLagMs(int frame) const;
    /** LTC is gone: what the code told is forgotten, a code that comes back tells its rate anew. */
    void forget() { *this = LtcRate(); }

private:
    static constexpr std::array<int, 3> kRates{24, 25, 30};
    static constexpr unsigned kEveryRate = 0b111;

    /** The rates (bit i: kRates[i]) the code's frames, their wrap and their spacing still allow. */
    unsigned allowed() const;
    void startRun(qint64 us);
    void measure(qint64 us);

    bool m_any = false;
    LTC m_last;
    qint64 m_runStartUs = 0;
    int m_runFrames = 0;   // new times in sequence since the run's first
    int m_highestFrame = 0;   // since LTC appeared
    // Per rate, the earliest and latest arrival against that rate's frame grid from the run's start.
    std::array<qint64, 3> m_earliestUs{};
    std::array<qint64, 3> m_latestUs{};
    unsigned m_spacingAllows = kEveryRate;
    int m_wrapRate = 0;
    bool m_wrapped = false;
};
