#include "cuemark.h"

#include "cuelabels.h"
#include "cuepixels.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

constexpr double strip_Top = 500;     ///< line2 reaches this strip value
constexpr double strip_Bottom = -220; ///< line1 and line2 start at this value
/** Labels reach this far past their box's edges at most, in pixels, when the view is culled. */
constexpr double label_Reach = 400;
const QColor selected_Colour(Qt::blue);
// A selected cue's label stands on a dark blue plate: no text colour reads at 4.5:1 both on the
// cue area and on the lightest boxes, white on the plate reads on all of them.
const QColor selected_Label_Plate(0, 0, 160);
const QColor label_Colour(Qt::white);
/** Rows painted together: a band of a wide image stays in the cache. */
constexpr int band_Rows = 32;

/** Distance from pos to rect as the plot's items measure it: to the nearest edge, or just
 *  under the tolerance anywhere inside a filled rectangle. */
double rect_Distance(const QRectF &rect, const QPointF &pos, bool filled, double tolerance)
{
    const QCPVector2D point(pos);
    const QLineF edges[] = {QLineF(rect.topLeft(), rect.topRight()), QLineF(rect.bottomLeft(), rect.bottomRight()),
                            QLineF(rect.topLeft(), rect.bottomLeft()), QLineF(rect.topRight(), rect.bottomRight())};
    double nearest = std::numeric_limits<double>::max();
    for (const QLineF &edge : edges)
        nearest = qMin(nearest, point.distanceSquaredToLine(edge.p1(), edge.p2()));
    double result = qSqrt(nearest);
    if (filled && result > tolerance * 0.99 && rect.contains(pos))
        result = tolerance * 0.99;
    return result;
}

/** axis->coordToPixel(value), worked out here as the plot works it out for a linear axis, with
 *  the axis read once: a replot places every mark in view, and the library calls cost more
 *  than the sum. */
class AxisPixels
{
public:
    explicit AxisPixels(const QCPAxis *axis)
        : axis(axis)
        , linear(axis->scaleType() == QCPAxis::stLinear)
        , reversed(axis->rangeReversed())
        , horizontal(axis->orientation() == Qt::Horizontal)
        , lower(axis->range().lower)
        , upper(axis->range().upper)
        , size(axis->range().size())
        , extent(horizontal ? axis->axisRect()->width() : axis->axisRect()->height())
        , origin(horizontal ? axis->axisRect()->left() : axis->axisRect()->bottom())
        , base(reversed ? upper : lower)
        , sign(reversed == horizontal ? -1 : 1)
    {
    }
    double operator()(double value) const
    {
        if (!linear)
            return axis->coordToPixel(value);
        // The part of the range from its start, over its size, times the extent, counted from the
        // origin: a reversed or a vertical axis counts the other way, which the part's sign gives
        // exactly, without a branch for each value.
        return origin + sign * (value - base) / size * extent;
    }

    /** Whether other gives every value the same pixel, worked out the same way. */
    bool same_As(const AxisPixels &other) const
    {
        double mine[7];
        double theirs[7];
        describe(mine);
        other.describe(theirs);
        return linear && std::equal(std::begin(mine), std::end(mine), std::begin(theirs));
    }

    bool is_Linear() const { return linear; }
    /** Writes the numbers of operator()'s arithmetic for a linear axis to count places of
     *  each of base, size, extent and origin, from at, the extent signed: a sign of one, taken
     *  into a product or a quotient before or after it is rounded, rounds to the same number. */
    void arithmetic(double *base, double *size, double *extent, double *origin, int at, int count) const
    {
        for (int i = at; i < at + count; ++i) {
            base[i] = this->base;
            size[i] = this->size;
            extent[i] = this->sign * this->extent;
            origin[i] = this->origin;
        }
    }

    /** Writes the seven numbers the pixels follow from to out. */
    void describe(double *out) const
    {
        const double numbers[] = {double(linear), double(reversed), double(horizontal), lower, upper, double(extent),
                                  double(origin)};
        std::copy(std::begin(numbers), std::end(numbers), out);
    }

private:
    const QCPAxis *axis;
    bool linear;
    bool reversed;
    bool horizontal;
    double lower;
    double upper;
    double size;
    int extent;
    int origin;
    double base;
    double sign;
};

double line_Distance(const QPointF &from, const QPointF &to, const QPointF &pos)
{
    return qSqrt(QCPVector2D(pos).distanceSquaredToLine(from, to));
}

/** The plot values an axis places within reach pixels of a pixel. */
class ValueWindow
{
public:
    ValueWindow(const QCPAxis *axis, double pixel, double reach)
        : low(axis->pixelToCoord(pixel - reach))
        , high(axis->pixelToCoord(pixel + reach))
    {
        if (low > high)
            std::swap(low, high);
    }
    bool holds(double value) const { return value >= low && value <= high; }
    /** Whether the span between a and b, in either order, meets the window. */
    bool meets(double a, double b) const { return qMax(a, b) >= low && qMin(a, b) <= high; }

private:
    double low;
    double high;
};

} // namespace

/** The four axes that place the marks, read once for all the marks of a replot. */
struct CueLayer::Placement {
    AxisPixels strip_Time;
    AxisPixels strip_Value;
    AxisPixels cue_Time;
    AxisPixels cue_Value;
    QPointF cue(double key, double value) const { return QPointF(cue_Time(key), cue_Value(value)); }
    /** Where every mark's tie lines start and end, placed once, and their pen's rows. */
    double strip_Bottom_In_Strip = 0;
    double strip_Top_In_Strip = 0;
    double strip_Bottom_In_Cue_Area = 0;
    int strip_Bottom_Row_In_Strip = 0;
    int strip_Top_Row_In_Strip = 0;
    int strip_Bottom_Row_In_Cue_Area = 0;
    /** The strip and the cue area place times alike, as they stand one over the other. */
    bool times_Alike = false;
    /** Every axis is linear: a spot's numbers are placed side by side, in the order of Spot's
     *  members, each with its axis's arithmetic, several at once. */
    bool all_Linear = false;
    static constexpr int spot_Numbers = sizeof(Spot) / sizeof(double);
    double base[spot_Numbers]{}, size[spot_Numbers]{}, extent[spot_Numbers]{}, origin[spot_Numbers]{};
    void take_Arithmetic();
    // Inline in the walk over every mark in view: a call and a spot passed through memory cost
    // as much as the arithmetic.
    Q_ALWAYS_INLINE Spot spot_Of(const Copy &mark) const;
    Q_ALWAYS_INLINE static Pixels pixels_Of(const Spot &spot, const QSize &text_Size);
    /** pixels_Of(spot_Of(mark), mark.text_Size), the numbers placed two at a time where every
     *  axis is linear. */
    Q_ALWAYS_INLINE Pixels pixels_Of(const Copy &mark) const;
};

void CueLayer::Placement::take_Arithmetic()
{
    all_Linear = strip_Time.is_Linear() && strip_Value.is_Linear() && cue_Time.is_Linear() && cue_Value.is_Linear();
    int at = 0;
    for (const auto &[axis, count] : {std::make_pair(&cue_Time, 1), std::make_pair(&strip_Time, 2),
                                      std::make_pair(&cue_Time, 2), std::make_pair(&cue_Value, 2),
                                      std::make_pair(&strip_Value, 3), std::make_pair(&cue_Time, 1),
                                      std::make_pair(&cue_Value, 1)}) {
        axis->arithmetic(base, size, extent, origin, at, count);
        at += count;
    }
}

CueLayer::Spot CueLayer::Placement::spot_Of(const Copy &mark) const
{
    if (all_Linear) {
        static_assert(sizeof(Spot) == spot_Numbers * sizeof(double), "a spot holds its numbers alone");
        const double values[spot_Numbers] = {mark.time,     mark.time,   mark.end,
                                             mark.left,     mark.end,    mark.top,
                                             mark.bottom,   mark.bar,    mark.end_From,
                                             mark.end_To,   mark.label_Key(), mark.label_Value()};
        double placed[spot_Numbers];
        for (int i = 0; i < spot_Numbers; ++i)
            placed[i] = origin[i] + (values[i] - base[i]) / size[i] * extent[i];
        Spot spot;
        std::memcpy(&spot, placed, sizeof spot);
        return spot;
    }
    const double time = cue_Time(mark.time);
    const double end = cue_Time(mark.end);
    return {time,
            times_Alike ? time : strip_Time(mark.time),
            times_Alike ? end : strip_Time(mark.end),
            cue_Time(mark.left),
            end,
            cue_Value(mark.top),
            cue_Value(mark.bottom),
            strip_Value(mark.bar),
            strip_Value(mark.end_From),
            strip_Value(mark.end_To),
            cue_Time(mark.label_Key()),
            cue_Value(mark.label_Value())};
}

CueLayer::Pixels CueLayer::Placement::pixels_Of(const Spot &spot, const QSize &text_Size)
{
    // The pen's numbers lead both structs in the same order: converted side by side.
    constexpr int pen_Numbers = offsetof(Pixels, label) / sizeof(int);
    static_assert(offsetof(Spot, label_X) == pen_Numbers * sizeof(double), "a spot's pen numbers come first");
    double at[pen_Numbers];
    std::memcpy(at, &spot, sizeof at);
    int pen[pen_Numbers];
    pen_Pixels(at, pen, pen_Numbers);
    Pixels pixels;
    std::memcpy(static_cast<void *>(&pixels), pen, sizeof pen);
    pixels.label = label_Rect(text_Size, QPointF(spot.label_X, spot.label_Y)).topLeft().toPoint();
    return pixels;
}

CueLayer::Pixels CueLayer::Placement::pixels_Of(const Copy &mark) const
{
#ifdef __SSE2__
    if (all_Linear) {
        // The pairs of a spot's numbers in the order of its members, each placed with its axes'
        // arithmetic, in the order of spot_Of's.
        const auto placed = [this](int at, __m128d values) {
            const __m128d part = _mm_div_pd(_mm_sub_pd(values, _mm_loadu_pd(base + at)), _mm_loadu_pd(size + at));
            return _mm_add_pd(_mm_loadu_pd(origin + at), _mm_mul_pd(part, _mm_loadu_pd(extent + at)));
        };
        Pixels pixels;
        static_assert(offsetof(Pixels, time_In_Cue_Area) == 0 && offsetof(Pixels, label) == 10 * sizeof(int),
                      "a mark's pen pixels lead its pixels, in the order of its spot");
        auto *pen = reinterpret_cast<int *>(&pixels);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pen),
                         pen_Pixels(placed(0, _mm_set1_pd(mark.time)), placed(2, _mm_setr_pd(mark.end, mark.left))));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pen + 4),
                         pen_Pixels(placed(4, _mm_setr_pd(mark.end, mark.top)), placed(6, _mm_setr_pd(mark.bottom, mark.bar))));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(pen + 8),
                         _mm_srai_epi32(pen_Fixed_Points(placed(8, _mm_setr_pd(mark.end_From, mark.end_To))), 6));
        // Halved by a multiplication, as exact as the division.
        const __m128d centre = placed(10, _mm_mul_pd(_mm_add_pd(_mm_setr_pd(mark.left, mark.top), _mm_setr_pd(mark.end, mark.bottom)),
                                                     _mm_set1_pd(0.5)));
        double label_At[2];
        _mm_storeu_pd(label_At, centre);
        pixels.label = label_Rect(mark.text_Size, QPointF(label_At[0], label_At[1])).topLeft().toPoint();
        return pixels;
    }
#endif
    return pixels_Of(spot_Of(mark), mark.text_Size);
}

bool CueLayer::Frame::operator==(const Frame &other) const
{
    // Alike to the bit, the same numbers place every mark on the same pixels; compared in one
    // sweep, as a selection of the whole show compares the frames of both layers for each mark.
    return std::memcmp(numbers, other.numbers, sizeof numbers) == 0;
}

CueLayer::CueLayer(QCustomPlot *plot, const QString &layer_Name, QCPAxisRect *strip, QCPAxisRect *cue_Area,
                   CueLabels *labels, const QColor &ground)
    : QCPLayerable(plot, layer_Name)
    , cue_Area(cue_Area)
    , strip_Time(strip->axis(QCPAxis::atBottom))
    , strip_Value(strip->axis(QCPAxis::atLeft))
    , cue_Time(cue_Area->axis(QCPAxis::atBottom))
    , cue_Value(cue_Area->axis(QCPAxis::atLeft))
    , labels(labels)
    , ground(ground)
{
    // A whole replot paints every layer; a buffered layer painted alone is told by the timeline.
    connect(plot, &QCustomPlot::afterReplot, this, &CueLayer::picture_Drawn);
}

inline bool CueLayer::same_Frame_As(const CueLayer *other)
{
    // A frame changes only with a count of placing: while neither layer's count moved, the last
    // answer stands, and a selection of the whole show compares the frames once, not per mark.
    // Inline in add(), which asks it for every mark.
    if (other != frame_Compared.with || other->placing != frame_Compared.their_Placing ||
        placing != frame_Compared.my_Placing)
        frame_Compared = {other, other->placing, placing, other->frame == frame};
    return frame_Compared.same;
}

void CueLayer::add(CueMark *mark)
{
    if (mark->owner == this)
        return;
    if (CueLayer *from = mark->owner) {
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
        entry.placed_In = entry.placed_In == from->placing && same_Frame_As(from) ? placing : 0;
        from->take(mark);
    } else {
        entries.append(Entry{mark, 0, 0, {}, {}});
    }
    mark->owner = this;
    mark->place = entries.size() - 1;
    mark->arrival = ++arrivals;
    gone.push_back(false);
    marks_Changed();
}

void CueLayer::reserve(int count)
{
    const int wanted = entries.size() + count;
    if (wanted > entries.capacity())
        entries.reserve(qMax(wanted, 2 * entries.capacity()));
}

void CueLayer::take(CueMark *mark)
{
    if (mark->owner != this)
        return;
    mark->owner = nullptr;
    gone[std::size_t(mark->place)] = true;
    ++gone_Count;
    taken = true;
    marks_Changed();
}

void CueLayer::drop_Taken()
{
    if (!taken)
        return;
    // Through the arrays' own pointers, as a click takes one mark off a layer of thousands: an
    // index operator of the vectors checks on every element whether they are shared.
    int *const positions = by_Left.data();
    double *const left_At = lefts.data();
    double *const end_At = ends.data();
    const char *const taken_Off = gone.data();
    int kept = 0;
    for (int i = 0, size = by_Left.size(); i < size; ++i) {
        if (taken_Off[positions[i]])
            continue;
        positions[kept] = positions[i];
        left_At[kept] = left_At[i];
        end_At[kept] = end_At[i];
        ++kept;
    }
    by_Left.resize(kept);
    lefts.resize(kept);
    ends.resize(kept);
    taken = false;
}

void CueLayer::compact()
{
    if (gone_Count == 0)
        return;
    drop_Taken();
    // The time index refers to entries by their place: it follows them as the taken ones go.
    std::vector<int> place(std::size_t(entries.size()), -1);
    int kept = 0;
    int kept_Indexed = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (gone[std::size_t(i)])
            continue;
        place[std::size_t(i)] = kept;
        if (kept != i) {
            entries[kept] = entries.at(i);
            entries[kept].mark->place = kept;
        }
        kept_Indexed += i < indexed;
        ++kept;
    }
    entries.resize(kept);
    gone.assign(std::size_t(kept), false);
    gone_Count = 0;
    indexed = kept_Indexed;
    for (int &position : by_Left)
        position = place[std::size_t(position)];
}

void CueLayer::prepare()
{
    if (!dirty)
        return;
    drop_Taken();
    // Most marks keep their place in the index: only those that came since, and those that now
    // stand out of order after a move, are sorted, then merged in.
    joining.clear();
    int kept = by_Left.size();
    if (moved) {
        for (int i = 0; i < by_Left.size(); ++i) {
            const CueMark *mark = entries.at(by_Left.at(i)).mark;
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
    }
    for (int position = indexed; position < entries.size(); ++position) {
        if (gone[std::size_t(position)])
            continue;
        // A mark that came with its copy still true, as a selection moves it, is read from the
        // copy beside its entry, not from the mark apart in memory.
        const Entry &entry = entries.at(position);
        if (entry.read_In == reading)
            joining.push_back({entry.copy.left, entry.copy.end, position});
        else
            joining.push_back({entry.mark->left, entry.mark->end, position});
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
    indexed = entries.size();
    dirty = false;
    moved = false;
    // Taken entries are kept while they are fewer than the marks: a click costs no copy of them all.
    if (gone_Count > entries.size() / 2)
        compact();
}

const std::vector<int> &CueLayer::positions_Between(double from, double to)
{
    prepare();
    found.clear();
    if (all_Between(from, to)) {
        // As with the whole show in view: every mark not taken off, in drawing order, unsought.
        for (int i = 0; i < entries.size(); ++i)
            if (!gone[std::size_t(i)])
                found.push_back(i);
        return found;
    }
    // Found through the time index, given back in drawing order: what lies outside costs nothing.
    const int first = int(std::lower_bound(reach.begin(), reach.end(), from) - reach.begin());
    for (int i = first; i < by_Left.size() && lefts.at(i) <= to; ++i) {
        if (ends.at(i) >= from)
            found.push_back(by_Left.at(i));
    }
    if (found.size() * 16 > std::size_t(entries.size())) {
        // Much of the show: marking the found is cheaper than sorting them.
        found_Flags.assign(std::size_t(entries.size()), false);
        for (const int position : found)
            found_Flags[std::size_t(position)] = true;
        found.clear();
        for (int i = 0; i < entries.size(); ++i)
            if (found_Flags[std::size_t(i)])
                found.push_back(i);
    } else {
        std::sort(found.begin(), found.end());
    }
    return found;
}

QVector<CueMark *> CueLayer::marks_Between(double from, double to)
{
    const std::vector<int> &positions = positions_Between(from, to);
    QVector<CueMark *> marks;
    marks.reserve(int(positions.size()));
    for (const int position : positions)
        marks.append(entries.at(position).mark);
    return marks;
}

int CueLayer::mark_Count()
{
    return entries.size() - gone_Count;
}

CueLayer::Placement CueLayer::placement() const
{
    Placement place{AxisPixels(strip_Time), AxisPixels(strip_Value), AxisPixels(cue_Time), AxisPixels(cue_Value)};
    place.strip_Bottom_In_Strip = place.strip_Value(strip_Bottom);
    place.strip_Top_In_Strip = place.strip_Value(strip_Top);
    place.strip_Bottom_In_Cue_Area = place.cue_Value(strip_Bottom);
    place.strip_Bottom_Row_In_Strip = pen_Pixel(place.strip_Bottom_In_Strip);
    place.strip_Top_Row_In_Strip = pen_Pixel(place.strip_Top_In_Strip);
    place.strip_Bottom_Row_In_Cue_Area = pen_Pixel(place.strip_Bottom_In_Cue_Area);
    place.times_Alike = place.strip_Time.same_As(place.cue_Time);
    place.take_Arithmetic();
    return place;
}

QRectF CueLayer::label_Rect(const CueMark *mark) const
{
    return label_Rect(mark->text_Size, placement().cue(mark->label_Key(), mark->label_Value()));
}

void CueLayer::read(Entry &entry) const
{
    const CueMark *mark = entry.mark;
    if (mark->text_Size != entry.copy.text_Size)
        entry.placed_In = 0;
    entry.copy = copy_Of(*mark);
    entry.read_In = reading;
}

void CueLayer::measure_Between(double from, double to, const QPointF &pos,
                               const std::function<void(CueMark *, const double *)> &take)
{
    prepare();
    const Placement place = placement();
    const auto strip = [&place](double key, double value) { return QPointF(place.strip_Time(key), place.strip_Value(value)); };
    const double tolerance = mParentPlot->selectionTolerance();
    // What an axis places a pixel more than the tolerance away from pos lies beyond the
    // tolerance however its distance rounds: a part wholly there is not measured. The bounds are
    // told in plot values once, so that most marks near in time are passed over unplaced.
    const double beyond = tolerance + 1;
    const ValueWindow cue_Times(cue_Time, pos.x(), beyond);
    const ValueWindow cue_Values(cue_Value, pos.y(), beyond);
    const ValueWindow strip_Times(strip_Time, pos.x(), beyond);
    const ValueWindow strip_Values(strip_Value, pos.y(), beyond);
    const bool strip_Tie_Reached = strip_Values.meets(strip_Bottom, strip_Top);
    // Box and label are clipped to the cue area: outside it they are not there.
    const bool in_Cue_Area = cue_Area->rect().contains(pos.toPoint());
    // Walked through the time index as it stands, not gathered in drawing order: the caller
    // tells drawing order by each mark's own.
    const int *const positions = by_Left.constData();
    const double *const left_At = lefts.constData();
    const double *const end_At = ends.constData();
    const int first = int(std::lower_bound(reach.cbegin(), reach.cend(), from) - reach.cbegin());
    for (int i = first; i < by_Left.size() && left_At[i] <= to; ++i) {
        if (end_At[i] < from)
            continue;
        // A copy still true is read beside its entry, not from the mark apart in memory.
        const Entry &entry = entries.at(positions[i]);
        const Copy mark = entry.read_In == reading ? entry.copy : copy_Of(*entry.mark);
        double distance[CueMark::Part_Count];
        std::fill(std::begin(distance), std::end(distance), -1.0);
        bool near = false;
        const auto measure = [&](CueMark::Part part, double measured) {
            distance[part] = measured;
            near = true;
        };
        if (cue_Times.holds(mark.time) && cue_Values.meets(strip_Bottom, mark.top))
            measure(CueMark::Line1, line_Distance(place.cue(mark.time, strip_Bottom), place.cue(mark.time, mark.top), pos));
        if (strip_Tie_Reached && strip_Times.holds(mark.time))
            measure(CueMark::Line2, line_Distance(strip(mark.time, strip_Bottom), strip(mark.time, strip_Top), pos));
        if (strip_Values.holds(mark.bar) && strip_Times.meets(mark.time, mark.end))
            measure(CueMark::Line3, line_Distance(strip(mark.time, mark.bar), strip(mark.end, mark.bar), pos));
        if (strip_Times.holds(mark.end) && strip_Values.meets(mark.end_From, mark.end_To))
            measure(CueMark::Line4, line_Distance(strip(mark.end, mark.end_From), strip(mark.end, mark.end_To), pos));
        // A selected box is drawn without its fill, and only its edges count then.
        if (in_Cue_Area && cue_Times.meets(mark.left, mark.end) && cue_Values.meets(mark.top, mark.bottom))
            measure(CueMark::Box,
                    rect_Distance(QRectF(place.cue(mark.left, mark.top), place.cue(mark.end, mark.bottom)).normalized(), pos,
                                  !mark.selected, tolerance));
        if (in_Cue_Area) {
            // A label's size is told in pixels: its rows are tested before its columns are
            // placed, a pixel more for its corner rounded to a whole pixel.
            const double label_Y = place.cue_Value(mark.label_Value());
            if (qAbs(pos.y() - label_Y) <= mark.text_Size.height() / 2.0 + beyond + 1) {
                const QRectF label = label_Rect(mark.text_Size, QPointF(place.cue_Time(mark.label_Key()), label_Y));
                if (pos.x() >= label.left() - beyond && pos.x() <= label.right() + beyond)
                    measure(CueMark::Label, rect_Distance(label, pos, true, tolerance));
            }
        }
        if (near)
            take(entry.mark, distance);
    }
}

void CueLayer::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    applyAntialiasingHint(painter, mAntialiased, QCP::aeItems);
}

void CueLayer::place_Pieces(Drawing &drawing, const Spot &spot, bool selected, const Placement &place,
                             const QSize &device, const QRect &clip) const
{
    // Chosen inline for each line, not called through a pointer: both are a few instructions.
    const auto line = [selected](const QPointF &from, const QPointF &to) {
        return selected ? wide_Line_Pixels(from, to) : pen_Line_Pixels(from, to);
    };
    QRect *pieces = drawing.pieces;
    const QRect line1 = line(QPointF(spot.time_In_Cue_Area, place.strip_Bottom_In_Cue_Area),
                             QPointF(spot.time_In_Cue_Area, spot.top));
    const QRect line2 = line(QPointF(spot.time_In_Strip, place.strip_Bottom_In_Strip),
                             QPointF(spot.time_In_Strip, place.strip_Top_In_Strip));
    if (line1.left() == line2.left() && line1.width() == line2.width() && line1.top() <= line2.bottom() + 1 &&
        line2.top() <= line1.bottom() + 1) {
        pieces[Drawing::Tie] = pixels_Joined(line1, line2);
    } else {
        pieces[Drawing::Tie] = line1;
        pieces[Drawing::Tie_Apart] = line2;
    }
    const QRectF box = QRectF(QPointF(spot.left, spot.top), QPointF(spot.end, spot.bottom)).normalized();
    QRect *outline = pieces + Drawing::Outline;
    // A selected box is drawn with its two-pixel pen and without its fill.
    if (selected)
        wide_Box_Outline_Pixels(box, outline);
    else
        pieces[Drawing::Fill] = box_Fill_Pixels(box, outline, box_Outline_Pixels(box, device, outline));
    for (QRect *piece = pieces + Drawing::Fill; piece < pieces + Drawing::Bar; ++piece)
        *piece = pixels_Shared(*piece, clip);
    pieces[Drawing::Bar] = line(QPointF(spot.time_In_Strip, spot.bar), QPointF(spot.end_In_Strip, spot.bar));
    pieces[Drawing::End_Mark] = line(QPointF(spot.end_In_Strip, spot.end_From), QPointF(spot.end_In_Strip, spot.end_To));
}

bool CueLayer::hidden_Under_Cover(const Pixels &pixels, bool selected, const Placement &place, const QRect &clip) const
{
    // Under a dense view's later marks most columns are covered from the strip's top down past
    // the boxes: the pixels that hold all of a mark's pieces are tested at once, and each piece
    // only where some of them are open.
    const auto [top, bottom] = std::minmax({place.strip_Top_Row_In_Strip, place.strip_Bottom_Row_In_Strip,
                                            place.strip_Bottom_Row_In_Cue_Area, pixels.top, pixels.bottom, pixels.bar,
                                            pixels.end_From, pixels.end_To});
    const auto [left, right] = std::minmax({pixels.time_In_Cue_Area, pixels.time_In_Strip, pixels.end_In_Strip,
                                            pixels.left, pixels.end});
    // A two-pixel pen draws a place at the pixels either side of its nearest pixel edge, each
    // within a pixel of the one a one-pixel pen draws it at: a selected mark's pieces, its
    // box's outline too, lie within these pixels grown by one on every side.
    if (selected)
        return cover.hides(QRect(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1)));
    // The box's bounds reach a pixel past its corners, to the right and below.
    const int box_Bottom = std::max(pixels.top, pixels.bottom) + 1;
    const int box_Right = std::max(pixels.left, pixels.end) + 1;
    return cover.hides(QRect(QPoint(left, top), QPoint(std::max(right, box_Right), std::max(bottom, box_Bottom)))) ||
           pieces_Hidden(pixels, place, clip);
}

bool CueLayer::pieces_Hidden(const Pixels &pixels, const Placement &place, const QRect &clip) const
{
    // The lines first: one column or row each, the cheapest to test. The box's bounds are tested,
    // not its traced outline: a box whose bounds hold a corner left open is drawn, and its pieces
    // are trimmed to what is seen.
    const int time = pixels.time_In_Cue_Area;
    const int strip_Time = pixels.time_In_Strip;
    const int strip_End = pixels.end_In_Strip;
    return cover.hides(pixels_Spanned(QPoint(time, place.strip_Bottom_Row_In_Cue_Area), QPoint(time, pixels.top))) &&
           cover.hides(pixels_Spanned(QPoint(strip_Time, place.strip_Bottom_Row_In_Strip),
                                      QPoint(strip_Time, place.strip_Top_Row_In_Strip))) &&
           cover.hides(pixels_Spanned(QPoint(strip_Time, pixels.bar), QPoint(strip_End, pixels.bar))) &&
           cover.hides(pixels_Spanned(QPoint(strip_End, pixels.end_From), QPoint(strip_End, pixels.end_To))) &&
           cover.hides(pixels_Shared(box_Pixel_Bounds(QPoint(pixels.left, pixels.top), QPoint(pixels.end, pixels.bottom)), clip));
}

void CueLayer::draw(QCPPainter *painter)
{
    // Unsmoothed, the plot's painter stops shifting by half a pixel: plot pixels are device
    // pixels again where the device is not scaled.
    painter->setAntialiasing(false);
    painter->setClipping(false);
    // Boxes and labels keep to the cue area as the plot clips its items; lines reach across.
    const QRect clip = cue_Area->rect().translated(0, -1);
    const QSize device(painter->device()->width(), painter->device()->height());
    const Placement place = placement();
    const bool unscaled = painter->deviceTransform().isIdentity();
    keep_Drawings(place, device, clip, unscaled);
    gather_Labels(place, device, clip, unscaled);
    if (!paint_Pixels(painter, clip))
        paint_Pieces(painter, clip);
}

void CueLayer::keep_Drawings(const Placement &place, const QSize &device, const QRect &clip, bool unscaled)
{
    enter_Frame(place, device, clip);
    // Where no mark came, went, moved or changed its look in the same frame since the last
    // paint, as on the play line's steps, what that paint kept is painted again.
    if (revision != kept_Revision || placing != kept_Placing || unscaled != kept_Unscaled) {
        keep_Marks_In_View(place, device, clip, unscaled);
        kept_Revision = revision;
        kept_Placing = placing;
        kept_Unscaled = unscaled;
    }
}

void CueLayer::gather_Labels(const Placement &place, const QSize &device, const QRect &clip, bool unscaled)
{
    shown_Labels.clear();
    if (under && !drawings.empty()) {
        // The labels under this layer's lines and boxes, as the layer under it shows them in the
        // same frame; a label this layer's marks do not meet is seen through this layer as it is.
        under->keep_Drawings(place, device, clip, unscaled);
        for (const Drawing &label : under->drawings) {
            if (!label.label_Shown)
                continue;
            const QRect pixels = label.label.toAlignedRect();
            const bool met = std::any_of(drawings.cbegin(), drawings.cend(), [&pixels](const Drawing &drawing) {
                return (drawing.label_Shown && drawing.label.toAlignedRect().intersects(pixels)) ||
                       std::any_of(std::begin(drawing.pieces), std::end(drawing.pieces),
                                   [&pixels](const QRect &piece) { return piece.intersects(pixels); });
            });
            if (met)
                shown_Labels.push_back(&label);
        }
    }
    if (under)
        under_Revision_Painted = under->revision;
    for (const Drawing &drawing : drawings)
        if (drawing.label_Shown)
            shown_Labels.push_back(&drawing);
}

QColor CueLayer::plate_Of(const CueMark *mark)
{
    if (mark->selected)
        return selected_Label_Plate;
    const QRgb fill = mark->fill.rgba();
    for (const auto &known : plates)
        if (known.first == fill)
            return known.second;
    // The box's fill over the ground, blended as the painter blends it: what the label stands
    // on inside its box with nothing else there.
    QImage blended(1, 1, QImage::Format_ARGB32_Premultiplied);
    blended.fill(ground);
    QPainter(&blended).fillRect(blended.rect(), mark->fill);
    plates.emplace_back(fill, QColor(blended.pixel(0, 0)));
    return plates.back().second;
}

void CueLayer::enter_Frame(const Placement &place, const QSize &device, const QRect &clip)
{
    Frame now;
    double *number = now.numbers;
    for (const AxisPixels *axis : {&place.strip_Time, &place.strip_Value, &place.cue_Time, &place.cue_Value}) {
        axis->describe(number);
        number += 7;
    }
    for (const int value : {device.width(), device.height(), clip.left(), clip.top(), clip.width(), clip.height()})
        *number++ = value;
    if (!(now == frame)) {
        frame = now;
        ++placing;
    }
}

void CueLayer::keep_Marks_In_View(const Placement &place, const QSize &device, const QRect &clip, bool unscaled)
{
    const double seconds_Per_Pixel = qAbs(cue_Time->pixelToCoord(1) - cue_Time->pixelToCoord(0));
    const QCPRange view = cue_Time->range();
    const double margin = label_Reach * seconds_Per_Pixel;
    const std::vector<int> &near = positions_Between(view.lower - margin, view.upper + margin);
    // Packed tighter than two pixels a mark, labels cover each other: walking back from the
    // last mark, only the labels still seen are kept. Where the marks in view outnumber the
    // pixel columns, their lines share columns and most of what is drawn is painted over
    // again: what later marks paint over is left out. Fewer, the cover costs more than the
    // few pixels it saves, as a wide box's edges cross many columns.
    const int width = cue_Area->rect().width();
    const bool dense = int(near.size()) > width / 2;
    const bool packed = dense && count_Between(view.lower, view.upper) > width;
    keep_Seen(near, place, device, clip, dense, packed && unscaled);
}

int CueLayer::count_Between(double from, double to) const
{
    if (all_Between(from, to))
        return by_Left.size();
    const int first = int(std::lower_bound(reach.begin(), reach.end(), from) - reach.begin());
    int count = 0;
    for (int i = first; i < by_Left.size() && lefts.at(i) <= to; ++i)
        count += ends.at(i) >= from;
    return count;
}

void CueLayer::keep_Seen(const std::vector<int> &near, const Placement &place, const QSize &device, const QRect &clip,
                         bool dense, bool leave_Out_Pieces)
{
    const QCPRange view = cue_Time->range();
    const QRect cue_View = cue_Area->rect();
    if (leave_Out_Pieces)
        cover.reset(device);
    if (dense)
        kept_Labels.reset(device);
    drawings.clear();
    Entry *const walked = entries.data();
    for (auto at = near.crbegin(); at != near.crend(); ++at) {
        Entry &entry = walked[*at];
        // Marks that did not move nor change their look are not read again, as on a zoom step.
        if (entry.read_In != reading)
            read(entry);
        const Copy &mark = entry.copy;
        // Marks that did not move keep their pixels while the frame stays, as on a click.
        if (entry.placed_In != placing) {
            entry.pixels = place.pixels_Of(mark);
            entry.placed_In = placing;
        }
        const Pixels &pixels = entry.pixels;
        const QRect label(pixels.label, mark.text_Size);
        // Away from the visible span only a long label can still reach into view.
        if (!((mark.end >= view.lower && mark.left <= view.upper) || label.intersects(cue_View)))
            continue;
        // Most marks of a dense view lie under later ones: their spots are not placed, nor their
        // drawings made.
        const bool hidden = leave_Out_Pieces && hidden_Under_Cover(pixels, mark.selected, place, clip);
        const bool label_Shown = !dense || kept_Labels.keep(label);
        if (hidden && !label_Shown)
            continue;
        Drawing drawing{entry.mark, {}, label, label_Shown};
        if (!hidden) {
            place_Pieces(drawing, place.spot_Of(mark), mark.selected, place, device, clip);
            if (leave_Out_Pieces)
                leave_Out_Painted_Over(drawing);
        }
        if (drawing.label_Shown ||
            std::any_of(std::begin(drawing.pieces), std::end(drawing.pieces), [](const QRect &piece) { return !piece.isEmpty(); }))
            drawings.push_back(drawing);
    }
    std::reverse(drawings.begin(), drawings.end());
}

void CueLayer::paint_Pieces(QCPPainter *painter, const QRect &clip)
{
    for (const Drawing &drawing : drawings) {
        const CueMark *mark = drawing.mark;
        const QColor &line_Colour = mark->selected ? selected_Colour : mark->colour;
        for (int piece = 0; piece < Drawing::Piece_Count; ++piece)
            if (!drawing.pieces[piece].isEmpty())
                painter->fillRect(drawing.pieces[piece], piece == Drawing::Fill ? mark->fill : line_Colour);
    }
    for (const bool plate : {true, false})
        for (const Drawing *drawing : shown_Labels)
            draw_Label_Part(painter, *drawing, clip, plate);
}

bool CueLayer::paint_Pixels(QCPPainter *painter, const QRect &clip)
{
    if (!painter->deviceTransform().isIdentity())
        return false;
    // An image is painted in place; a pixmap through a copy of its pixels, put back at once.
    QPaintDevice *device = painter->device();
    QImage copy;
    QImage *pixels = nullptr;
    if (device->devType() == QInternal::Image) {
        pixels = static_cast<QImage *>(device);
    } else if (device->devType() == QInternal::Pixmap) {
        copy = static_cast<QPixmap *>(device)->toImage();
        copy.detach();
        pixels = &copy;
    }
    if (!pixels || !PixelPainter::paints_On(*pixels))
        return false;

    PixelPainter pixel_Painter(*pixels);
    // The few colours of a show, each asked of the painter once.
    QVarLengthArray<QPair<QRgb, QRgb>, 8> known;
    const auto pixel_Of = [&known](const QColor &colour) {
        const QRgb rgba = colour.rgba();
        for (const auto &pair : known)
            if (pair.first == rgba)
                return pair.second;
        known.append({rgba, PixelPainter::fill_Pixel(colour)});
        return known.last().second;
    };
    const QRect device_Rect(0, 0, device->width(), device->height());
    // Every selected mark draws in the same colour, without a fill: its own colours are not read.
    const QRgb selected_Line = pixel_Of(selected_Colour);
    strokes.clear();
    label_Pictures.clear();
    for (const Drawing &drawing : drawings) {
        const CueMark *mark = drawing.mark;
        const QRgb line = mark->selected ? selected_Line : pixel_Of(mark->colour);
        for (int piece = 0; piece < Drawing::Piece_Count; ++piece) {
            const QRect pixels = pixels_Shared(drawing.pieces[piece], device_Rect);
            if (!pixels.isEmpty())
                strokes.push_back({pixels, piece == Drawing::Fill ? pixel_Of(mark->fill) : line, -1});
        }
    }
    // Where some of a label is seen: the selected labels' plates over every line and box, the
    // texts, each on its halo, over every line, box and plate.
    const auto seen = [&](const Drawing &drawing) {
        const QRect whole = drawing.label.toRect();
        return pixels_Shared(whole, clip.contains(whole) ? device_Rect : pixels_Shared(clip, device_Rect));
    };
    for (const Drawing *drawing : shown_Labels) {
        const QRect label = seen(*drawing);
        if (drawing->mark->selected && !label.isEmpty())
            strokes.push_back({label, pixel_Of(selected_Label_Plate), -1});
    }
    for (const Drawing *drawing : shown_Labels) {
        // A label's picture is made only where some of it is seen: one clipped away whole, as
        // under a scrolled cue area, costs no text drawn.
        const QRect label = seen(*drawing);
        if (label.isEmpty())
            continue;
        const CueLabels::Picture &picture = labels->picture_Of(drawing->mark->text, label_Colour, plate_Of(drawing->mark), 1);
        const QPoint at = drawing->label.toRect().topLeft();
        // The clear rows and margins around the text and its halo leave what is under them as it is.
        const QRect inked = pixels_Shared(picture.inked.translated(at), label);
        if (inked.isEmpty())
            continue;
        strokes.push_back({inked, 0, int(label_Pictures.size())});
        label_Pictures.push_back({picture.image, at});
    }
    paint_In_Bands(pixel_Painter, device_Rect.height());
    const QRect painted = pixel_Painter.painted();
    if (pixels == &copy && !painted.isEmpty()) {
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(painted.topLeft(), copy, painted);
        painter->restore();
    }
    return true;
}

void CueLayer::paint_In_Bands(PixelPainter &pixel_Painter, int rows)
{
    // Lines are columns of pixels a whole image row apart: painted one band of rows after the
    // other, each band's strokes in drawing order, the rows of a band stay in the cache. Each
    // stroke is listed in the bands it reaches once, and cut to a band's rows as it is painted.
    const int bands = (rows + band_Rows - 1) / band_Rows;
    band_Starts.assign(std::size_t(bands) + 1, 0);
    const auto band_Span = [bands](const QRect &rect) {
        return std::make_pair(qBound(0, rect.top() / band_Rows, bands), qBound(0, rect.bottom() / band_Rows + 1, bands));
    };
    for (const Stroke &stroke : strokes) {
        const auto span = band_Span(stroke.rect);
        for (int band = span.first; band < span.second; ++band)
            ++band_Starts[std::size_t(band) + 1];
        pixel_Painter.take_Painted(stroke.rect);
    }
    std::partial_sum(band_Starts.begin(), band_Starts.end(), band_Starts.begin());
    band_Parts.resize(std::size_t(band_Starts.back()));
    band_Next.assign(band_Starts.begin(), band_Starts.end() - 1);
    for (int place = 0; place < int(strokes.size()); ++place) {
        const auto span = band_Span(strokes[std::size_t(place)].rect);
        for (int band = span.first; band < span.second; ++band)
            band_Parts[std::size_t(band_Next[std::size_t(band)]++)] = place;
    }
    for (int band = 0; band < bands; ++band) {
        const int top = band * band_Rows;
        const int bottom = top + band_Rows - 1;
        for (int part = band_Starts[std::size_t(band)]; part < band_Starts[std::size_t(band) + 1]; ++part) {
            const Stroke &stroke = strokes[std::size_t(band_Parts[std::size_t(part)])];
            QRect rect = stroke.rect;
            rect.setTop(qMax(rect.top(), top));
            rect.setBottom(qMin(rect.bottom(), bottom));
            if (stroke.picture < 0) {
                pixel_Painter.fill_Inside(rect, stroke.pixel);
            } else {
                const Label_Picture &label = label_Pictures[std::size_t(stroke.picture)];
                pixel_Painter.draw(label.at, label.picture, rect);
            }
        }
    }
}

void CueLayer::leave_Out_Painted_Over(Drawing &drawing)
{
    for (int piece = Drawing::Piece_Count - 1; piece >= 0; --piece) {
        QRect &pixels = drawing.pieces[piece];
        if (pixels.isEmpty())
            continue;
        if (cover.hides(pixels)) {
            pixels = QRect();
            continue;
        }
        const QRect whole = pixels;
        pixels = cover.trimmed(pixels);
        if (piece != Drawing::Fill)
            cover.add(whole);
    }
}

void CueLayer::draw_Label_Part(QCPPainter *painter, const Drawing &drawing, const QRect &clip, bool plate)
{
    if (plate && !drawing.mark->selected)
        return;
    const bool inside = clip.contains(drawing.label.toRect());
    if (!inside)
        painter->setClipRect(clip);
    if (plate) {
        painter->fillRect(drawing.label, selected_Label_Plate);
    } else {
        const QImage &picture = labels->picture_Of(drawing.mark->text, label_Colour, plate_Of(drawing.mark),
                                                   painter->device()->devicePixelRatioF()).image;
        if (!picture.isNull())
            painter->drawImage(drawing.label.topLeft(), picture);
    }
    if (!inside)
        painter->setClipping(false);
}
