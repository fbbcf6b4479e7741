#include "cueslots.h"

void CueSlots::insert(const Cuedata_t *cue, int number)
{
    if (2 * (used + 1) > int(entries.size()))
        grow();
    std::size_t at = home(cue);
    for (; entries[at].cue; at = next(at)) {
        if (entries[at].cue == cue) {
            entries[at].number = number;
            return;
        }
    }
    entries[at] = Entry{cue, number};
    ++used;
}

void CueSlots::remove(const Cuedata_t *cue)
{
    std::size_t gap = home(cue);
    for (; entries[gap].cue != cue; gap = next(gap))
        if (!entries[gap].cue)
            return;
    // The entries after the gap that would not be found past it move back into it, so that no
    // run of entries has a hole that ends a later search too early.
    for (std::size_t at = next(gap); entries[at].cue; at = next(at)) {
        const std::size_t wanted = home(entries[at].cue);
        const bool past_Gap = gap <= at ? (wanted <= gap || wanted > at) : (wanted <= gap && wanted > at);
        if (past_Gap) {
            entries[gap] = entries[at];
            gap = at;
        }
    }
    entries[gap] = Entry{nullptr, 0};
    --used;
}

void CueSlots::grow()
{
    std::vector<Entry> old(2 * entries.size(), Entry{nullptr, 0});
    old.swap(entries);
    --shift;
    for (const Entry &entry : old) {
        if (!entry.cue)
            continue;
        std::size_t at = home(entry.cue);
        while (entries[at].cue)
            at = next(at);
        entries[at] = entry;
    }
}
