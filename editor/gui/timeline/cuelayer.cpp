#include "cuelayer.h"

#include "markhittest.h"
#include "shell/widevectors.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

/** Labels reach this far past their box's edges at most, in pixels, when the view is culled. */
constexpr double label_Reach = 400;

} // namespace

CueLayer::CueLayer(QCustomPlot *plot, const QString &layer_Name, QCPAxisRect *strip, QCPAxisRect *cue_Area,
                   CueLabels *labels, const QColor &ground, LayerRooms &rooms)
    : QCPLayerable(plot, layer_Name)
    , cue_Area(cue_Area)
    , strip_Time(strip->axis(QCPAxis::atBottom))
    , strip_Value(strip->axis(QCPAxis::atLeft))
    , cue_Time(cue_Area->axis(QCPAxis::atBottom))
    , cue_Value(cue_Area->axis(QCPAxis::atLeft))
    , seen(rooms.seen)
    , painter(labels, ground, rooms.paint)
{
    // A whole replot paints every layer; a buffered layer painted alone is told by the timeline.
    connect(plot, &QCustomPlot::afterReplot, this, &CueLayer::picture_Drawn);
}

bool CueLayer::picture_Stale()
{
    if (marks.changes() != painted.changes)
        return true;
    if (!under || mark_Count() == 0 || under->marks.changes() == painted.under_Changes)
        return false;
    // Of the layer under it the picture shows only the labels its own marks meet: while they
    // are as they were painted, in the frame they were painted in, the picture holds.
    const Drawn &drawn = painted.drawn;
    if (drawn.device.isEmpty())
        return true;
    const MarkPlacement place = placement();
    const QRect clip = marks_Clip();
    keep_Seen_Marks(place, drawn.device, clip, drawn.unscaled, false);
    gather_Labels(place, drawn.device, clip, drawn.unscaled);
    if (!labels_Under_As_Painted())
        return true;
    painted.under_Changes = under->marks.changes();
    return false;
}

void CueLayer::picture_Drawn()
{
    painted.changes = marks.changes();
    painted.under_Changes = under ? under->marks.changes() : 0;
    painted.drawn = last_Drawn;
}

bool CueLayer::labels_Under_As_Painted() const
{
    const std::vector<LabelUnder> &before = painted.drawn.labels_Under;
    if (labels_Under_Count != before.size())
        return false;
    for (std::size_t i = 0; i < labels_Under_Count; ++i)
        if (!(LabelUnder::of(*shown_Labels[i]) == before[i]))
            return false;
    return true;
}

void CueLayer::add(CueMark *mark)
{
    if (mark->layer() == this)
        return;
    CueLayer *from = mark->layer();
    marks.append(mark, from ? &from->marks : nullptr);
    if (from)
        from->take(mark);
    marks.settle(mark);
    // Indexed while its entry, just written, is at hand.
    const int position = marks.size() - 1;
    const KeptMark &kept = marks.at(position);
    if (kept.values_Read)
        index.came(position, kept.values.left, kept.values.end);
    else
        index.came(position, mark->left, mark->end);
}

void CueLayer::take(CueMark *mark)
{
    if (mark->layer() != this)
        return;
    marks.let_Go(mark);
    index.taken_Off();
}

void CueLayer::compact()
{
    if (marks.gone_Count() == 0)
        return;
    index.drop_Taken(marks);
    // The time index refers to entries by their place: it follows them as the taken ones go.
    index.renumber(marks.compact());
}

void CueLayer::prepare()
{
    index.prepare(marks);
    // Taken entries are kept while they are fewer than the marks: a click costs no copy of them all.
    if (marks.gone_Count() > marks.size() / 2)
        compact();
}

QVector<CueMark *> CueLayer::marks_Between(double from, double to)
{
    prepare();
    const std::vector<int> &positions = index.positions_Between(marks, from, to);
    QVector<CueMark *> found;
    found.reserve(int(positions.size()));
    for (const int position : positions)
        found.append(marks.at(position).mark);
    return found;
}

QVector<CueMark *> CueLayer::every_Mark() const
{
    QVector<CueMark *> every;
    every.reserve(mark_Count());
    for (int position = 0; position < marks.size(); ++position)
        if (!marks.is_Gone(position))
            every.append(marks.at(position).mark);
    return every;
}

MarkPlacement CueLayer::placement() const
{
    return MarkPlacement::of(strip_Time, strip_Value, cue_Time, cue_Value);
}

QRectF CueLayer::label_Rect(const CueMark *mark) const
{
    return ::label_Rect(mark->text_Size, placement().cue(mark->label_Key(), mark->label_Value()));
}

void CueLayer::measure_Between(double from, double to, const QPointF &pos,
                               const std::function<void(CueMark *, const double *)> &take)
{
    prepare();
    const MarkPlacement place = placement();
    const MarkHitTest test(place, strip_Time, strip_Value, cue_Time, cue_Value, cue_Area->rect(), pos,
                           mParentPlot->selectionTolerance());
    // Walked through the time index as it stands, not gathered in drawing order: the caller
    // tells drawing order by each mark's own.
    index.each_Between(from, to, [&](int position) {
        // A copy still true is read beside its entry, not from the mark apart in memory.
        const KeptMark &kept = marks.at(position);
        const MarkValues mark = LayerMarks::values_Now(kept);
        double distance[CueMark::Part_Count];
        if (test.measure(mark, distance))
            take(kept.mark, distance);
    });
}

void CueLayer::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    applyAntialiasingHint(painter, mAntialiased, QCP::aeItems);
}

void CueLayer::draw(QCPPainter *painter)
{
    // The plot filled this layer's buffer just before.
    clear_Wide_Vector_Halves();
    // Unsmoothed, the plot's painter stops shifting by half a pixel: plot pixels are device
    // pixels again where the device is not scaled.
    painter->setAntialiasing(false);
    painter->setClipping(false);
    // Boxes and labels keep to the cue area as the plot clips its items; lines reach across.
    const QRect clip = marks_Clip();
    const QSize device(painter->device()->width(), painter->device()->height());
    const MarkPlacement place = placement();
    const bool unscaled = painter->deviceTransform().isIdentity();
    keep_Seen_Marks(place, device, clip, unscaled, false, LayerPainter::keeps_Shapes_On(painter));
    gather_Labels(place, device, clip, unscaled);
    KeptShapes kept = KeptShapes::None;
    if (seen_In.pieces != PiecesFound::Every)
        kept = seen_In.pieces == PiecesFound::Damaged && !marks.damage().whole() ? KeptShapes::Damaged : KeptShapes::Whole;
    std::optional<DamagedPixels> damage;
    if (kept == KeptShapes::Damaged)
        damage.emplace(marks.damage().pixels(place, device));
    if (this->painter.paint(painter, clip, seen.all(), shown_Labels, kept, damage ? &*damage : nullptr)) {
        kept_Frame = marks.frame();
        marks.damage().clear();
    }
    last_Drawn.device = device;
    last_Drawn.unscaled = unscaled;
    last_Drawn.labels_Under.clear();
    for (std::size_t i = 0; i < labels_Under_Count; ++i)
        last_Drawn.labels_Under.push_back(LabelUnder::of(*shown_Labels[i]));
}

void CueLayer::labels_Meeting(const QRect &pixels, const QSize &device, bool unscaled,
                              std::vector<const SeenMark *> &out)
{
    keep_Seen_Marks(placement(), device, marks_Clip(), unscaled, true);
    for (const SeenMark &mark : seen.all())
        if (mark.label_Shown && mark.label.toAlignedRect().intersects(pixels))
            out.push_back(&mark);
}

void CueLayer::keep_Seen_Marks(const MarkPlacement &place, const QSize &device, const QRect &clip, bool unscaled,
                               bool labels_Only, bool shapes_Kept)
{
    marks.enter_Frame(place.frame(device, clip));
    // Where no mark came, went, moved or changed its look in the same frame since the last
    // paint, as on the play line's steps, what that paint kept is painted again. Any find of
    // the marks as they are holds their labels.
    const SeenIn now{marks.changes(), marks.frame(), unscaled, pieces_For(shapes_Kept && unscaled)};
    if (labels_Only ? now.labels_As(seen_In) : now == seen_In)
        return;
    // The changes a find for a whole picture takes in are in no kept picture until it is painted.
    if (now.pieces == PiecesFound::Every_Kept)
        kept_Frame = 0;
    keep_Marks_In_View(place, device, clip, unscaled, now.pieces);
    seen_In = now;
}

PiecesFound CueLayer::pieces_For(bool shapes_Kept)
{
    // A layer over another finds every piece: its lines and boxes tell which labels under them
    // it paints again.
    if (under || !shapes_Kept)
        return PiecesFound::Every;
    return kept_Frame == marks.frame() && !marks.damage().whole() ? PiecesFound::Damaged : PiecesFound::Every_Kept;
}

void CueLayer::gather_Labels(const MarkPlacement &place, const QSize &device, const QRect &clip, bool unscaled)
{
    shown_Labels.clear();
    const std::vector<SeenMark> &own = seen.all();
    if (under && !own.empty()) {
        // The labels under this layer's lines and boxes, as the layer under it shows them in the
        // same frame; a label this layer's marks do not meet is seen through this layer as it is.
        under->keep_Seen_Marks(place, device, clip, unscaled, true);
        // Each of its labels is tested against the lines, boxes and labels of this layer that
        // share its tiles alone.
        met_Pixels.reset(device);
        for (const SeenMark &over : own) {
            if (over.label_Shown)
                met_Pixels.add(over.label.toAlignedRect());
            for (const QRect &piece : over.pieces)
                met_Pixels.add(piece);
        }
        for (const SeenMark &label : under->seen.all())
            if (label.label_Shown && met_Pixels.meets(label.label.toAlignedRect()))
                shown_Labels.push_back(&label);
    }
    labels_Under_Count = shown_Labels.size();
    for (const SeenMark &mark : own)
        if (mark.label_Shown)
            shown_Labels.push_back(&mark);
}

void CueLayer::keep_Marks_In_View(const MarkPlacement &place, const QSize &device, const QRect &clip, bool unscaled,
                                  PiecesFound pieces)
{
    const double seconds_Per_Pixel = qAbs(cue_Time->pixelToCoord(1) - cue_Time->pixelToCoord(0));
    const QCPRange view = cue_Time->range();
    const double margin = label_Reach * seconds_Per_Pixel;
    prepare();
    const std::vector<int> &near = index.positions_Between(marks, view.lower - margin, view.upper + margin);
    // Packed tighter than two pixels a mark, labels cover each other: walking back from the
    // last mark, only the labels still seen are kept. Where the marks in view outnumber the
    // pixel columns, their lines share columns and most of what is drawn is painted over
    // again: what later marks paint over is left out. Fewer, the cover costs more than the
    // few pixels it saves, as a wide box's edges cross many columns.
    const int width = cue_Area->rect().width();
    const bool dense = int(near.size()) > width / 2;
    const bool packed = dense && index.count_Between(view.lower, view.upper) > width;
    seen.find(near, marks, place, device, clip, view, cue_Area->rect(), dense, packed && unscaled, pieces);
}
