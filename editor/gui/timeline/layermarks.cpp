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
        entries.append(Entry{mark, 0, 0, {}, {}});
        return;
    }
    // A mark that changes layers where it stands, as a selection moves it, keeps what the
    // layer it leaves read and placed of it: only its selection is taken anew. Its entry is
    // copied once, straight onto the end of this layer's.
    entries.append(from->entries.at(mark->place));
    Entry &entry = entries.last();
    if (entry.read_In == from->reading) {
        entry.read_In = reading;
        entry.copy.selected = mark->selected;
    } else {
        entry.read_In = 0;
    }
    entry.placed_In = entry.placed_In == from->placing && same_Frame_As(*from) ? placing : 0;
}

void LayerMarks::settle(CueMark *mark)
{
    mark->owner = layer;
    mark->place = entries.size() - 1;
    mark->arrival = ++arrivals;
    gone.push_back(false);
}

void LayerMarks::reserve(int count)
{
    const int wanted = entries.size() + count;
    if (wanted > entries.capacity())
        entries.reserve(qMax(wanted, 2 * entries.capacity()));
}

void LayerMarks::let_Go(CueMark *mark)
{
    mark->owner = nullptr;
    gone[std::size_t(mark->place)] = true;
    ++gone_Marks;
}

std::vector<int> LayerMarks::compact()
{
    std::vector<int> place(std::size_t(entries.size()), -1);
    int kept = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (gone[std::size_t(i)])
            continue;
        place[std::size_t(i)] = kept;
        if (kept != i) {
            entries[kept] = entries.at(i);
            entries[kept].mark->place = kept;
        }
        ++kept;
    }
    entries.resize(kept);
    gone.assign(std::size_t(kept), false);
    gone_Marks = 0;
    return place;
}

void LayerMarks::read(Entry &entry) const
{
    const CueMark *mark = entry.mark;
    if (mark->text_Size != entry.copy.text_Size)
        entry.placed_In = 0;
    entry.copy = copy_Of(*mark);
    entry.read_In = reading;
}

void LayerMarks::enter_Frame(const Frame &now)
{
    if (!(now == frame)) {
        frame = now;
        ++placing;
    }
}
