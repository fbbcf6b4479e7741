#pragma once

#include "cuemark.h"
#include "markplacement.h"
#include "shapedamage.h"

#include <QVector>

#include <vector>

class CueLayer;

/** A mark as its layer keeps it: what placing reads of it, copied beside it (the marks lie apart
 *  in memory, the kept marks in drawing order), and the pixels it was placed at. */
struct KeptMark {
    CueMark *mark;
    /** values holds what the mark is: false from when it moves or changes its look. */
    bool values_Read = false;
    /** The mark came, moved or changed its look since its layer's kept picture of its lines
     *  and boxes was told where it stands. */
    bool unpainted = true;
    /** The number of the frame pixels were placed in from values (0: not since they were read). */
    quint64 placed_In = 0;
    MarkValues values;
    MarkPixels pixels;
};

/** The marks on one layer in the order they came onto it, each kept with its values and its
 *  pixels under one rule (keep_Up()). It refers to the marks without owning them. */
class LayerMarks
{
public:
    /** The marks of layer. */
    explicit LayerMarks(CueLayer *layer) : layer(layer) {}

    /** Appends a kept mark for mark, which from keeps (null: no layer, mark read now), with what
     *  from still holds true of it, its selection read anew; the mark is this layer's once from
     *  let it go and settle() took it. */
    void append(CueMark *mark, LayerMarks *from);
    /** mark, whose kept mark was appended last, is on this layer now, over the others. */
    void settle(CueMark *mark);
    /** Makes room at once for count marks more. */
    void reserve(int count);
    /** Makes room for count marks in all, written over once so that the memory is at hand. */
    void prepare_Room(int count);
    /** Lets mark go: its kept mark stays, marked gone, until compact(). */
    void let_Go(CueMark *mark);
    /** Drops the kept marks of the marks let go; gives the new place of each old one (-1 where
     *  it was dropped). */
    const std::vector<int> &compact();

    /** mark, on this layer, moved or changed its look: its values are read again. */
    void changed(const CueMark *mark)
    {
        KeptMark &kept = marks[mark->place];
        leave(kept);
        kept.values_Read = false;
        kept.unpainted = true;
        ++change_Count;
    }
    /** The one rule of what a layer keeps of a mark: its values hold until the mark moves or
     *  changes its look, its pixels while they were placed from those values in the frame the
     *  layer last entered. Brings kept up to that, placing by place. */
    void keep_Up(KeptMark &kept, const MarkPlacement &place) const
    {
        if (!kept.values_Read) {
            kept.values = values_Of(*kept.mark);
            kept.values_Read = true;
            kept.placed_In = 0;
        }
        if (kept.placed_In != frame_Number) {
            kept.pixels = place.pixels_Of(kept.values);
            kept.placed_In = frame_Number;
        }
    }
    /** What kept's mark is now, from its kept values while they hold. */
    static MarkValues values_Now(const KeptMark &kept) { return kept.values_Read ? kept.values : values_Of(*kept.mark); }
    /** The layer is painted in frame from now on. */
    void enter_Frame(const PlacementFrame &frame) { frame_Number = frame.number(); }
    /** The number of the frame entered last. */
    quint64 frame() const { return frame_Number; }
    /** Where the marks' lines and boxes changed since the layer's kept picture of them was
     *  painted in the frame entered last. */
    ShapeDamage &damage() { return shape_Damage; }
    /** Counted up whenever a mark comes, goes, moves or changes its look. */
    quint64 changes() const { return change_Count; }

    int size() const { return marks.size(); }
    int gone_Count() const { return gone_Marks; }
    bool is_Gone(int position) const { return gone[std::size_t(position)]; }
    KeptMark &at(int position) { return marks[position]; }
    const KeptMark &at(int position) const { return marks.at(position); }
    KeptMark *data() { return marks.data(); }

private:
    /** kept's mark leaves the pixels it was placed on, where they are of the frame entered last. */
    void leave(const KeptMark &kept)
    {
        if (kept.placed_In == frame_Number && frame_Number != 0)
            shape_Damage.leave(kept.pixels, kept.values.selected);
    }

    CueLayer *layer;
    QVector<KeptMark> marks;  ///< in drawing order
    /** For each kept mark, whether its mark was let go: it stays until compact(). */
    std::vector<char> gone;
    int gone_Marks = 0;
    /** Where compact() puts each kept mark, kept for its room. */
    std::vector<int> new_Places;
    quint64 arrivals = 0;
    quint64 frame_Number = 0;
    quint64 change_Count = 1;
    ShapeDamage shape_Damage;
};
