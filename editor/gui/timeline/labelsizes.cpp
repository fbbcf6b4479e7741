/*
 * A table of label sizes keyed by shape text, with open addressing: a lookup probes linearly from
 * slot_Of(hash), wrapping by masking with entries.size() - 1, and an entry whose from is negative
 * marks an empty slot. Each key's characters are appended to the one shapes vector, and its entry
 * holds their start and length. fetch_Entry and fetch_Shape prefetch what find will read.
 */
#include "labelsizes.h"

#include <algorithm>

uint LabelSizes::hash_Of(QStringView shape)
{
    // FNV-1a over the characters, with their bits stirred once more at the end: the table is
    // indexed by the low bits.
    uint hash = 2166136261u;
    for (const QChar c : shape) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    hash ^= hash >> 15;
    hash *= 0x2c1b3c6du;
    hash ^= hash >> 12;
    return hash;
}

const QSize *LabelSizes::find(QStringView shape, uint hash) const
{
    for (int slot = slot_Of(hash);; slot = (slot + 1) & int(entries.size() - 1)) {
        const Entry &entry = entries[std::size_t(slot)];
        if (entry.from < 0)
            return nullptr;
        if (entry.hash == hash && entry.length == shape.size() &&
            std::equal(shape.begin(), shape.end(), shapes.begin() + entry.from))
            return &entry.size;
    }
}

void LabelSizes::insert(QStringView shape, uint hash, const QSize &size)
{
    // The table doubles before it gets past half full: with 8 slots and 4 used, a fifth insert
    // gives 2 * 5 = 10 > 8 and grows to 16, so probes stay short and reach an empty slot.
    if (2 * (used + 1) > int(entries.size()))
        grow();
    int slot = slot_Of(hash);
    while (entries[std::size_t(slot)].from >= 0)
        slot = (slot + 1) & int(entries.size() - 1);
    entries[std::size_t(slot)] = Entry{hash, int(shapes.size()), int(shape.size()), size};
    shapes.insert(shapes.end(), shape.begin(), shape.end());
    ++used;
}

void LabelSizes::fetch_Entry(uint hash) const
{
    __builtin_prefetch(&entries[std::size_t(slot_Of(hash))]);
}

void LabelSizes::fetch_Shape(uint hash) const
{
    for (int slot = slot_Of(hash);; slot = (slot + 1) & int(entries.size() - 1)) {
        const Entry &entry = entries[std::size_t(slot)];
        if (entry.from < 0)
            return;
        // Only the hash is matched here; the first entry with it has its characters fetched,
        // without comparing them.
        if (entry.hash == hash) {
            __builtin_prefetch(shapes.data() + entry.from);
            return;
        }
    }
}

void LabelSizes::grow()
{
    // Every old entry moves as it is, keeping its from and length, since shapes is not touched.
    std::vector<Entry> old(2 * entries.size(), Entry{0, -1, 0, QSize()});
    old.swap(entries);
    for (const Entry &entry : old) {
        if (entry.from < 0)
            continue;
        int slot = slot_Of(entry.hash);
        while (entries[std::size_t(slot)].from >= 0)
            slot = (slot + 1) & int(entries.size() - 1);
        entries[std::size_t(slot)] = entry;
    }
}
