/*
 * Expands a cue into timed events: a device cue's devices into dmx_Events, repeated times times,
 * and a pyro cue's addresses into fire_Events, once. Each entry starts at its step of the cue's
 * mode, as walkGroups orders them, and each list is then sorted by start time. cue_Expansion_End
 * derives the same end from the counts alone, in 64 bits.
 */
#include "cueexpand.h"

#include <algorithm>
#include <limits>

namespace {

/** Calls visit(entryIndex, step) for every entry of the mode's groups, in group order.
 *  False for a mode outside 0 to 4. */
template <typename Visit>
bool walkGroups(int mode, int n, Visit visit)
{
    // Mode 0 starts every entry at step 0; 1 goes forward one entry a step; 2 goes backward; 3
    // closes in from both ends; 4 opens out from the middle. For n = 5, mode 3 gives steps {0,4},
    // {1,3}, {2}; mode 4 gives {2}, {1,3}, {0,4}.
    switch (mode) {
    case 0:
        for (int i = 0; i < n; ++i)
            visit(i, 0);
        return true;
    case 1:
        for (int s = 0; s < n; ++s)
            visit(s, s);
        return true;
    case 2:
        for (int s = 0; s < n; ++s)
            visit(n - 1 - s, s);
        return true;
    case 3:
        // Runs for (n + 1) / 2 steps; an odd count ends on the middle entry, which is visited only
        // once.
        for (int s = 0; s <= n - 1 - s; ++s) {
            visit(s, s);
            if (n - 1 - s != s)
                visit(n - 1 - s, s);
        }
        return true;
    case 4: {
        const int h = n / 2;
        const int c = n % 2 == 0 ? h - 1 : h;
        // c and h are the middle pair, equal when n is odd. For n = 4, h is 2 and c is 1, giving
        // steps {1,2} and {0,3}.
        for (int s = 0; h + s < n; ++s) {
            visit(c - s, s);
            if (h + s != c - s)
                visit(h + s, s);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

qint64 cue_Expansion_End(const Cuedata_t &cue)
{
    const qint64 n = cue.type == 1 ? cue.devices.size() : cue.addrs.size();
    qint64 steps = 1;
    if (cue.mode == 1 || cue.mode == 2)
        steps = n;
    else if (cue.mode == 3 || cue.mode == 4)
        steps = (n + 1) / 2;
    // Pyro cues are expanded once, so times and cycf add nothing to their end.
    const qint64 repeats = cue.type == 1 ? qMax(cue.times, 1) : 1;
    // Mode 1 with 4 devices, inter 100, durf 500, times 2 and cycf 1000 ends at 1000 + 300 + 500 =
    // 1800 ms.
    return (repeats - 1) * cue.cycf + qMax<qint64>(steps - 1, 0) * cue.inter + cue.durf;
}

void dmx_Cue_Expand(Cuedata_t *cue)
{
    cue->dmx_Events.clear();
    cue->fire_Events.clear();
    const int n = cue->devices.size();
    // With no repeats, no devices or an unknown mode, both lists stay empty.
    if (cue->times <= 0 || n == 0 || cue->mode < 0 || cue->mode > 4)
        return;

    const qint64 count = qint64(n) * cue->times;
    // Reserves only when the count fits an int; otherwise the list grows as events are appended.
    if (count <= std::numeric_limits<int>::max())
        cue->dmx_Events.reserve(int(count));
    for (int k = 0; k < cue->times; ++k) {
        const int repeatStart = k * cue->cycf;
        walkGroups(cue->mode, n, [&](int i, int step) {
            const int on = repeatStart + step * cue->inter;
            cue->dmx_Events.append({cue->devices.at(i)->address, on, on + cue->durf});
        });
    }
    // stable_sort keeps the group order of events that start together.
    std::stable_sort(cue->dmx_Events.begin(), cue->dmx_Events.end(),
                     [](const DmxEvent_t &a, const DmxEvent_t &b) { return a.on < b.on; });
}

void pyro_Cue_Expand(Cuedata_t *cue)
{
    cue->dmx_Events.clear();
    cue->fire_Events.clear();
    const int n = cue->addrs.size();
    if (n == 0)
        return;

    // A mode outside 0 to 4 visits nothing, so fire_Events stays empty after the reserve.
    cue->fire_Events.reserve(n);
    walkGroups(cue->mode, n, [&](int i, int step) {
        const Addr_t &a = cue->addrs.at(i);
        const int fire = step * cue->inter;
        cue->fire_Events.append({a.ex, a.ch, fire, fire + cue->durf});
    });
    std::stable_sort(cue->fire_Events.begin(), cue->fire_Events.end(),
                     [](const FireEvent_t &a, const FireEvent_t &b) { return a.fire < b.fire; });
}
