#pragma once

#include <QtGlobal>

#include <vector>

struct Cuedata_t;

/** A number for each cue, by the cue's address, in one flat table: a paste of a thousand cues
 *  into a large show numbers each at the cost of one read of memory, without an allocation. */
class CueSlots
{
public:
    /** The number kept for cue, missing where none is. */
    int value(const Cuedata_t *cue, int missing) const
    {
        for (std::size_t at = home(cue);; at = next(at)) {
            const Entry &entry = entries[at];
            if (entry.cue == cue)
                return entry.number;
            if (!entry.cue)
                return missing;
        }
    }
    /** Keeps number for cue, in place of what it kept for it before. */
    void insert(const Cuedata_t *cue, int number);
    /** Forgets cue's number; nothing where it keeps none. */
    void remove(const Cuedata_t *cue);

private:
    struct Entry {
        const Cuedata_t *cue;  ///< null for a free entry
        int number;
    };

    std::size_t home(const Cuedata_t *cue) const
    {
        // Fibonacci hashing: cues lie some hundred bytes apart, their addresses' low bits alike.
        return std::size_t((quint64(quintptr(cue)) * 0x9e3779b97f4a7c15ull) >> shift);
    }
    std::size_t next(std::size_t at) const { return (at + 1) & (entries.size() - 1); }
    void grow();

    /** Open addressing, a power of two in size, at most half of it used. */
    std::vector<Entry> entries = std::vector<Entry>(64, Entry{nullptr, 0});
    int shift = 64 - 6;
    int used = 0;
};
