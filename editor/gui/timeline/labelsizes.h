#pragma once

#include <QSize>
#include <QStringView>
#include <QtGlobal>

#include <vector>

/** The measured size of each label shape, in one flat table: an entry and the characters of
 *  its shape lie in two places in memory, so that a lookup that finds a table the reading of a
 *  paste has pushed out of the caches waits for memory twice, and a batch of lookups can ask
 *  for both places of every one of them ahead. */
class LabelSizes
{
public:
    static uint hash_Of(QStringView shape);

    /** The size kept for shape, whose hash_Of is hash; null where none is. */
    const QSize *find(QStringView shape, uint hash) const;
    /** Keeps size for shape (hash its hash_Of), which find does not know. */
    void insert(QStringView shape, uint hash, const QSize &size);

    /** Asks memory for the entries a find of hash reads first. */
    void fetch_Entry(uint hash) const;
    /** Asks memory for the characters of the first shape a find of hash compares; its entries
     *  were asked for before. */
    void fetch_Shape(uint hash) const;

private:
    struct Entry {
        uint hash;
        int from;  ///< of the shape in shapes; -1 for a free entry
        int length;
        QSize size;
    };

    int slot_Of(uint hash) const { return int(hash & uint(entries.size() - 1)); }
    void grow();

    /** Open addressing, a power of two in size, at most half of it used. */
    std::vector<Entry> entries = std::vector<Entry>(1024, Entry{0, -1, 0, QSize()});
    std::vector<QChar> shapes;
    int used = 0;
};
