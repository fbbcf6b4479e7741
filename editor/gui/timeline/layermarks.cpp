#include "layermarks.h"

void LayerMarks::append(CueMark *mark, LayerMarks *from)
{
    if (!from) {
        // Read as it comes, while it is at hand, not apart from the others at the first paint.
        marks.append(KeptMark{mark, true, true, 0, values_Of(*mark), {}});
        ++change_Count;
        return;
    }
    // A mark that changes layers where it stands, as a selection moves it, keeps what the
    // layer it leaves read and placed of it: only its selection is taken anew. It is copied
    // once, straight onto the end of this layer's.
    marks.append(from->marks.at(mark->place));
    marks.last().values.selected = mark->selected;
    marks.last().unpainted = true;
    ++change_Count;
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

void LayerMarks::prepare_Room(int count)
{
    if (count <= marks.capacity())
        return;
    const int held = marks.size();
    marks.resize(count);
    marks.resize(held);
    gone.reserve(std::size_t(count));
    new_Places.reserve(std::size_t(count));
}

void LayerMarks::let_Go(CueMark *mark)
{
    mark->owner = nullptr;
    leave(marks.at(mark->place));
    gone[std::size_t(mark->place)] = true;
    ++gone_Marks;
    ++change_Count;
}

const std::vector<int> &LayerMarks::compact()
{
    std::vector<int> &place = new_Places;
    place.assign(std::size_t(marks.size()), -1);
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
