#include "markhittest.h"

#include <algorithm>
#include <limits>

namespace {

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

double line_Distance(const QPointF &from, const QPointF &to, const QPointF &pos)
{
    return qSqrt(QCPVector2D(pos).distanceSquaredToLine(from, to));
}

} // namespace

MarkHitTest::MarkHitTest(const MarkPlacement &place, const QCPAxis *strip_Time, const QCPAxis *strip_Value,
                         const QCPAxis *cue_Time, const QCPAxis *cue_Value, const QRect &cue_Area, const QPointF &pos,
                         double tolerance)
    : place(place)
    , pos(pos)
    , tolerance(tolerance)
    , beyond(tolerance + 1)
    // The bounds are told in plot values once, so that most marks near in time are passed over
    // unplaced.
    , cue_Times(cue_Time, pos.x(), beyond)
    , cue_Values(cue_Value, pos.y(), beyond)
    , strip_Times(strip_Time, pos.x(), beyond)
    , strip_Values(strip_Value, pos.y(), beyond)
    , strip_Tie_Reached(strip_Values.meets(MarkPlacement::strip_Bottom, MarkPlacement::strip_Top))
    // Box and label are clipped to the cue area: outside it they are not there.
    , in_Cue_Area(cue_Area.contains(pos.toPoint()))
{
}

bool MarkHitTest::measure(const MarkValues &mark, double *distance) const
{
    std::fill(distance, distance + CueMark::Part_Count, -1.0);
    bool near = false;
    const auto take = [&](CueMark::Part part, double measured) {
        distance[part] = measured;
        near = true;
    };
    constexpr double strip_Bottom = MarkPlacement::strip_Bottom;
    constexpr double strip_Top = MarkPlacement::strip_Top;
    if (cue_Times.holds(mark.time) && cue_Values.meets(strip_Bottom, mark.top))
        take(CueMark::Line1, line_Distance(place.cue(mark.time, strip_Bottom), place.cue(mark.time, mark.top), pos));
    if (strip_Tie_Reached && strip_Times.holds(mark.time))
        take(CueMark::Line2, line_Distance(place.strip(mark.time, strip_Bottom), place.strip(mark.time, strip_Top), pos));
    if (strip_Values.holds(mark.bar) && strip_Times.meets(mark.time, mark.end))
        take(CueMark::Line3, line_Distance(place.strip(mark.time, mark.bar), place.strip(mark.end, mark.bar), pos));
    if (strip_Times.holds(mark.end) && strip_Values.meets(mark.end_From, mark.end_To))
        take(CueMark::Line4, line_Distance(place.strip(mark.end, mark.end_From), place.strip(mark.end, mark.end_To), pos));
    // A selected box is drawn without its fill, and only its edges count then.
    if (in_Cue_Area && cue_Times.meets(mark.left, mark.end) && cue_Values.meets(mark.top, mark.bottom))
        take(CueMark::Box, rect_Distance(QRectF(place.cue(mark.left, mark.top), place.cue(mark.end, mark.bottom)).normalized(),
                                             pos, !mark.selected, tolerance));
    if (in_Cue_Area) {
        // A label's size is told in pixels: its rows are tested before its columns are placed,
        // a pixel more for its corner rounded to a whole pixel.
        const double label_Y = place.cue_Value(mark.label_Value());
        if (qAbs(pos.y() - label_Y) <= mark.text_Size.height() / 2.0 + beyond + 1) {
            const QRectF label = label_Rect(mark.text_Size, QPointF(place.cue_Time(mark.label_Key()), label_Y));
            if (pos.x() >= label.left() - beyond && pos.x() <= label.right() + beyond)
                take(CueMark::Label, rect_Distance(label, pos, true, tolerance));
        }
    }
    return near;
}
