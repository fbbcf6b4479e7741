#pragma once

#include "cuemark.h"
#include "markplacement.h"

#include <QVector>

#include <vector>

class CueLayer;

struct Entry {
    CueMark *mark;
    /** The mark's pixels, placed at that count of placing (0: not yet). */
    quint64 placed_In = 0;
    /** The mark's copy, read at that count of reading (0: not yet). */
    quint64 read_In = 0;
    Copy copy;
    Pixels pixels;
};

/** The marks on one layer in the order they came onto it, each kept beside what the walk reads
 *  of it and the pixels it was last placed at. It refers to the marks without owning them. */
class LayerMarks
{
public:
    /** The marks of layer. */
    explicit LayerMarks(CueLayer *layer) : layer(layer) {}

    /** Appends an entry for mark, which from keeps (null: no layer), with what from still
     *  holds true of it; the mark is this layer's once from let it go and settle() took it. */
    void append(CueMark *mark, LayerMarks *from);
    /** mark, whose entry was appended last, is on this layer now, over the others. */
    void settle(CueMark *mark);
    /** Makes room at once for count marks more. */
    void reserve(int count);
    /** Lets mark go: its entry stays, marked gone, until compact(). */
    void let_Go(CueMark *mark);
    /** Drops the entries of the marks let go; gives the new place of each old one (-1 where it
     *  was dropped). */
    std::vector<int> compact();

    int size() const { return entries.size(); }
    int gone_Count() const { return gone_Marks; }
    bool is_Gone(int position) const { return gone[std::size_t(position)]; }
    Entry &at(int position) { return entries[position]; }
    const Entry &at(int position) const { return entries.at(position); }
    Entry *data() { return entries.data(); }

    /** The marks moved: every copy is read again and every mark placed anew. */
    void marks_Moved()
    {
        ++placing;
        ++reading;
    }
    /** mark changed its look without moving: its copy alone is read again. */
    void restyled(const CueMark *mark) { entries[mark->place].read_In = 0; }
    /** Whether entry's copy still holds what its mark is. */
    bool copy_Holds(const Entry &entry) const { return entry.read_In == reading; }
    /** Whether entry's pixels are still where its mark lands in the frame that stands. */
    bool pixels_Hold(const Entry &entry) const { return entry.placed_In == placing; }
    /** Copies what the walk reads of entry's mark; a label whose size changed is placed again. */
    void read(Entry &entry) const;
    /** Places entry's mark by place in the frame that stands. */
    void place(Entry &entry, const Placement &place) const
    {
        entry.pixels = place.pixels_Of(entry.copy);
        entry.placed_In = placing;
    }
    /** Counts up placing where now differs from the frame the marks were placed in. */
    void enter_Frame(const Frame &now);
    /** The count of placing: it changes whenever the frame changes or marks move. */
    quint64 placing_Count() const { return placing; }

private:
    /** Whether other's frame is this layer's. */
    bool same_Frame_As(const LayerMarks &other);

    CueLayer *layer;
    QVector<Entry> entries;     ///< in drawing order
    /** For each entry, whether its mark was let go: it stays until compact(). */
    std::vector<char> gone;
    int gone_Marks = 0;
    quint64 arrivals = 0;
    Frame frame{};  ///< the marks were last placed in
    /** The last comparison of frames: with which layer, at which counts of placing, its answer. */
    struct {
        const LayerMarks *with = nullptr;
        quint64 their_Placing = 0;
        quint64 my_Placing = 0;
        bool same = false;
    } frame_Compared;
    /** Counted up whenever the frame changes or marks move: the spots of entries placed at
     *  another count are out of date. */
    quint64 placing = 1;
    /** Counted up whenever marks move: the copies of entries read at another count are out of
     *  date. */
    quint64 reading = 1;
};
