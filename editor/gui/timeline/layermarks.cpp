#include "layermarks.h"

inline bool LayerMarks::same_Frame_As(const LayerMarks &other)
{
    // A frame changes only with a count of placing: while neither layer's count moved, the last
    // answer stands, and a selection of the whole show compares the frames once, not per mark.
    // Inline in append(), which asks it for every mark.
    if (&other != frame_Compared.with || other.placing != frame_Compared.their_Placing ||
        placing != frame_Compared.my_Placing)
        frame_Compared = {&other, other.placing, placing, other.frame == frame};
    return frame_Compared.same;
}

void LayerMarks::append(CueMark *mark, LayerMarks *from)
{
    if (!from) {
        marks.append(KeptMark{mark, 0, 0, {}, {}});
        return;
    }
    // A mark that changes layers where it stands, as a selection moves it, keeps what the
    // layer it leaves read and placed of it: only its selection is taken anew. It is copied
    // once, straight onto the end of this layer's.
    marks.append(from->marks.at(mark->place));
    KeptMark &kept = marks.last();
    if (kept.read_In == from->reading) {
        kept.read_In = reading;
        kept.values.selected = mark->selected;
    } else {
        kept.read_In = 0;
    }
    kept.placed_In = kept.placed_In == from->placing && same_Frame_As(*from) ? placing : 0;
}

void LayerMarks::settle(CueMark *mark)
{
    mark->owner = layer;
    mark->place = marks.size() - 1;
    mark->arrival = ++arrivals;
    gone.push_back(false);
}

void LayerMarks::reserve(int count)
{
    const int wanted = marks.size() + count;
    if (wanted > marks.capacity())
        marks.reserve(qMax(wanted, 2 * marks.capacity()));
}

void LayerMarks::let_Go(CueMark *mark)
{
    mark->owner = nullptr;
    gone[std::size_t(mark->place)] = true;
    ++gone_Marks;
}

std::vector<int> LayerMarks::compact()
{
    std::vector<int> place(std::size_t(marks.size()), -1);
    int kept = 0;
    for (int i = 0; i < marks.size(); ++i) {
        if (gone[std::size_t(i)])
            continue;
        place[std::size_t(i)] = kept;
        if (kept != i) {
            marks[kept] = marks.at(i);
            marks[kept].mark->place = kept;
        }
        ++kept;
    }
    marks.resize(kept);
    gone.assign(std::size_t(kept), false);
    gone_Marks = 0;
    return place;
}

void LayerMarks::read(KeptMark &kept) const
{
    const CueMark *mark = kept.mark;
    if (mark->text_Size != kept.values.text_Size)
        kept.placed_In = 0;
    kept.values = values_Of(*mark);
    kept.read_In = reading;
}

void LayerMarks::enter_Frame(const PlacementFrame &now)
{
    if (!(now == frame)) {
        frame = now;
        ++placing;
    }
}
