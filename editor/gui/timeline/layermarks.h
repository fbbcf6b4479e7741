#pragma once

#include "cuemark.h"
#include "markplacement.h"

#include <QVector>

#include <vector>

class CueLayer;

/** A mark as its layer keeps it: what placing reads of it, copied beside it (the marks lie apart
 *  in memory, the kept marks in drawing order), and the pixels it was placed at. */
struct KeptMark {
    CueMark *mark;
    /** The mark's pixels, placed at that count of placing (0: not yet). */
    quint64 placed_In = 0;
    /** The mark's values, read at that count of reading (0: not yet). */
    quint64 read_In = 0;
    MarkValues values;
    MarkPixels pixels;
};

/** The marks on one layer in the order they came onto it, each kept beside what the walk reads
 *  of it and the pixels it was last placed at. It refers to the marks without owning them. */
class LayerMarks
{
public:
    /** The marks of layer. */
    explicit LayerMarks(CueLayer *layer) : layer(layer) {}

    /** Appends a kept mark for mark, which from keeps (null: no layer), with what from still
     *  holds true of it; the mark is this layer's once from let it go and settle() took it. */
    void append(CueMark *mark, LayerMarks *from);
    /** mark, whose kept mark was appended last, is on this layer now, over the others. */
    void settle(CueMark *mark);
    /** Makes room at once for count marks more. */
    void reserve(int count);
    /** Lets mark go: its kept mark stays, marked gone, until compact(). */
    void let_Go(CueMark *mark);
    /** Drops the kept marks of the marks let go; gives the new place of each old one (-1 where it
     *  was dropped). */
    std::vector<int> compact();

    int size() const { return marks.size(); }
    int gone_Count() const { return gone_Marks; }
    bool is_Gone(int position) const { return gone[std::size_t(position)]; }
    KeptMark &at(int position) { return marks[position]; }
    const KeptMark &at(int position) const { return marks.at(position); }
    KeptMark *data() { return marks.data(); }

    /** The marks moved: their values are read again and every mark placed anew. */
    void marks_Moved()
    {
        ++placing;
        ++reading;
    }
    /** mark changed its look without moving: its values alone are read again. */
    void restyled(const CueMark *mark) { marks[mark->place].read_In = 0; }
    /** Whether kept's values still hold what its mark is. */
    bool values_Hold(const KeptMark &kept) const { return kept.read_In == reading; }
    /** Whether kept's pixels are still where its mark lands in the frame that stands. */
    bool pixels_Hold(const KeptMark &kept) const { return kept.placed_In == placing; }
    /** Reads kept's values from its mark; a label whose size changed is placed again. */
    void read(KeptMark &kept) const;
    /** Places kept's mark by place in the frame that stands. */
    void place(KeptMark &kept, const MarkPlacement &place) const
    {
        kept.pixels = place.pixels_Of(kept.values);
        kept.placed_In = placing;
    }
    /** Counts up placing where now differs from the frame the marks were placed in. */
    void enter_Frame(const PlacementFrame &now);
    /** The count of placing: it changes whenever the frame changes or marks move. */
    quint64 placing_Count() const { return placing; }

private:
    /** Whether other's frame is this layer's. */
    bool same_Frame_As(const LayerMarks &other);

    CueLayer *layer;
    QVector<KeptMark> marks;  ///< in drawing order
    /** For each kept mark, whether its mark was let go: it stays until compact(). */
    std::vector<char> gone;
    int gone_Marks = 0;
    quint64 arrivals = 0;
    PlacementFrame frame{};  ///< the marks were last placed in
    /** The last comparison of frames: with which layer, at which counts of placing, its answer. */
    struct {
        const LayerMarks *with = nullptr;
        quint64 their_Placing = 0;
        quint64 my_Placing = 0;
        bool same = false;
    } frame_Compared;
    /** Counted up whenever the frame changes or marks move: the pixels of marks placed at
     *  another count are out of date. */
    quint64 placing = 1;
    /** Counted up whenever marks move: the values of marks read at another count are out of
     *  date. */
    quint64 reading = 1;
};
