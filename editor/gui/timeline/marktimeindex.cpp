#include "marktimeindex.h"

#include "layermarks.h"

#include <algorithm>
#include <limits>

void MarkTimeIndex::drop_Taken(const LayerMarks &marks)
{
    if (!taken)
        return;
    // Through the arrays' own pointers, as a click takes one mark off a layer of thousands: an
    // index operator of the vectors checks on every element whether they are shared.
    int *const positions = by_Left.data();
    double *const left_At = lefts.data();
    double *const end_At = ends.data();
    int kept = 0;
    for (int i = 0, size = by_Left.size(); i < size; ++i) {
        if (marks.is_Gone(positions[i]))
            continue;
        positions[kept] = positions[i];
        left_At[kept] = left_At[i];
        end_At[kept] = end_At[i];
        ++kept;
    }
    by_Left.resize(kept);
    lefts.resize(kept);
    ends.resize(kept);
    late.erase(std::remove_if(late.begin(), late.end(), [&marks](const Indexed &mark) { return marks.is_Gone(mark.position); }),
               late.end());
    taken = false;
}

void MarkTimeIndex::came(int position, double left, double end)
{
    if (position != indexed) {
        dirty = true;  // prepare() reads it with the others from the last place indexed on
        return;
    }
    indexed = position + 1;
    if (!by_Left.isEmpty() && left < lefts.constLast()) {
        late.push_back({left, end, position});
        dirty = true;
        return;
    }
    by_Left.append(position);
    lefts.append(left);
    ends.append(end);
    if (dirty)
        return;  // prepare() finds the reaches and the earliest end again
    reach.append(reach.isEmpty() ? end : qMax(reach.constLast(), end));
    earliest_End = by_Left.size() == 1 ? end : qMin(earliest_End, end);
}

void MarkTimeIndex::prepare_Room(int count)
{
    if (count <= by_Left.capacity())
        return;
    const int held = by_Left.size();
    for (QVector<double> *values : {&lefts, &ends, &reach}) {
        values->resize(count);
        values->resize(held);
    }
    by_Left.resize(count);
    by_Left.resize(held);
    const std::size_t joined = joining.size();
    joining.resize(std::size_t(count));
    joining.resize(joined);
    found.resize(std::size_t(count));
    found.clear();
}

void MarkTimeIndex::renumber(const std::vector<int> &place)
{
    // The entries before indexed are in the index or gone: the kept ones stay so.
    indexed = int(std::count_if(place.cbegin(), place.cbegin() + indexed, [](int kept) { return kept >= 0; }));
    for (int &position : by_Left)
        position = place[std::size_t(position)];
    for (Indexed &mark : late)
        mark.position = place[std::size_t(mark.position)];
}

void MarkTimeIndex::prepare(const LayerMarks &marks)
{
    if (!dirty)
        return;
    drop_Taken(marks);
    // Most marks keep their place in the index: only those that came since, and those that now
    // stand out of order after a move, are sorted, then merged in.
    joining.clear();
    int kept = by_Left.size();
    if (moved) {
        for (int i = 0; i < by_Left.size(); ++i) {
            const CueMark *mark = marks.at(by_Left.at(i)).mark;
            lefts[i] = mark->left;
            ends[i] = mark->end;
        }
        kept = 0;
        for (int i = 0; i < by_Left.size(); ++i) {
            const double left = lefts.at(i);
            const bool after_Kept = kept == 0 || left >= lefts.at(kept - 1);
            const bool before_Next = i + 1 == by_Left.size() || left <= lefts.at(i + 1);
            if (!(after_Kept && before_Next)) {
                joining.push_back({left, ends.at(i), by_Left.at(i)});
                continue;
            }
            by_Left[kept] = by_Left.at(i);
            lefts[kept] = left;
            ends[kept] = ends.at(i);
            ++kept;
        }
        for (Indexed &mark : late) {
            const CueMark *moved_Mark = marks.at(mark.position).mark;
            mark.left = moved_Mark->left;
            mark.end = moved_Mark->end;
        }
    }
    joining.insert(joining.end(), late.cbegin(), late.cend());
    late.clear();
    for (int position = indexed; position < marks.size(); ++position) {
        if (marks.is_Gone(position))
            continue;
        // A mark that came with its copy still true, as a selection moves it, is read from the
        // copy beside its entry, not from the mark apart in memory.
        const KeptMark &kept = marks.at(position);
        if (kept.values_Read)
            joining.push_back({kept.values.left, kept.values.end, position});
        else
            joining.push_back({kept.mark->left, kept.mark->end, position});
    }
    const auto earlier = [](const Indexed &a, const Indexed &b) { return a.left < b.left; };
    // Marks mostly come in time order, as a selection of the whole show does: already sorted.
    if (!std::is_sorted(joining.begin(), joining.end(), earlier))
        std::sort(joining.begin(), joining.end(), earlier);
    // Merged from the back, in place, through the arrays' own pointers: an index operator of
    // the vectors checks on every element whether they are shared.
    const int size = kept + int(joining.size());
    by_Left.resize(size);
    lefts.resize(size);
    ends.resize(size);
    reach.resize(size);
    int *const positions = by_Left.data();
    double *const left_At = lefts.data();
    double *const end_At = ends.data();
    int from_Kept = kept - 1;
    int from_Joining = int(joining.size()) - 1;
    for (int to = size - 1; from_Joining >= 0; --to) {
        if (from_Kept >= 0 && left_At[from_Kept] > joining[std::size_t(from_Joining)].left) {
            positions[to] = positions[from_Kept];
            left_At[to] = left_At[from_Kept];
            end_At[to] = end_At[from_Kept];
            --from_Kept;
        } else {
            const Indexed &mark = joining[std::size_t(from_Joining--)];
            positions[to] = mark.position;
            left_At[to] = mark.left;
            end_At[to] = mark.end;
        }
    }
    double *const reach_At = reach.data();
    double latest = -std::numeric_limits<double>::max();
    earliest_End = std::numeric_limits<double>::max();
    for (int i = 0; i < size; ++i) {
        latest = qMax(latest, end_At[i]);
        earliest_End = qMin(earliest_End, end_At[i]);
        reach_At[i] = latest;
    }
    indexed = marks.size();
    dirty = false;
    moved = false;
}

int MarkTimeIndex::first_Reaching(double from) const
{
    return int(std::lower_bound(reach.cbegin(), reach.cend(), from) - reach.cbegin());
}

const std::vector<int> &MarkTimeIndex::positions_Between(const LayerMarks &marks, double from, double to)
{
    found.clear();
    if (all_Between(from, to)) {
        // As with the whole show in view: every mark not taken off, in drawing order, unsought.
        for (int i = 0; i < marks.size(); ++i)
            if (!marks.is_Gone(i))
                found.push_back(i);
        return found;
    }
    // Found through the time index, given back in drawing order: what lies outside costs nothing.
    each_Between(from, to, [this](int position) { found.push_back(position); });
    if (found.size() * 16 > std::size_t(marks.size())) {
        // Much of the show: marking the found is cheaper than sorting them.
        found_Flags.assign(std::size_t(marks.size()), false);
        for (const int position : found)
            found_Flags[std::size_t(position)] = true;
        found.clear();
        for (int i = 0; i < marks.size(); ++i)
            if (found_Flags[std::size_t(i)])
                found.push_back(i);
    } else {
        std::sort(found.begin(), found.end());
    }
    return found;
}

int MarkTimeIndex::count_Between(double from, double to) const
{
    if (all_Between(from, to))
        return by_Left.size();
    int count = 0;
    for (int i = first_Reaching(from); i < by_Left.size() && lefts.at(i) <= to; ++i)
        count += ends.at(i) >= from;
    return count;
}
