#include "cuemark.h"

#include <QTextOption>

#include <algorithm>
#include <limits>

namespace {

constexpr double strip_Top = 500;     ///< line2 reaches this strip value
constexpr double strip_Bottom = -220; ///< line1 and line2 start at this value
/** Labels reach this far past their box's edges at most, in pixels, when the view is culled. */
constexpr double label_Reach = 400;
const Qt::Alignment text_Alignment = Qt::AlignTop | Qt::AlignHCenter;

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

/** Shortens a vertical line to the part below row; false when none of it is. */
bool cut_Above(QLineF &line, double row)
{
    if (qMax(line.y1(), line.y2()) < row)
        return false;
    if (line.y1() < row)
        line.setP1(QPointF(line.x1(), row));
    if (line.y2() < row)
        line.setP2(QPointF(line.x2(), row));
    return true;
}

double line_Distance(const QPointF &from, const QPointF &to, const QPointF &pos)
{
    return qSqrt(QCPVector2D(pos).distanceSquaredToLine(from, to));
}

} // namespace

CueLayer::CueLayer(QCustomPlot *plot, const QString &layer_Name, QCPAxisRect *strip, QCPAxisRect *cue_Area)
    : QCPLayerable(plot, layer_Name)
    , cue_Area(cue_Area)
    , strip_Time(strip->axis(QCPAxis::atBottom))
    , strip_Value(strip->axis(QCPAxis::atLeft))
    , cue_Time(cue_Area->axis(QCPAxis::atBottom))
    , cue_Value(cue_Area->axis(QCPAxis::atLeft))
{
    label_Font.setPixelSize(12);
}

void CueLayer::add(CueMark *mark)
{
    if (mark->owner == this)
        return;
    if (mark->owner)
        mark->owner->take(mark);
    mark->owner = this;
    entries.append({mark, ++mark->stamp});
    dirty = true;
}

void CueLayer::take(CueMark *mark)
{
    if (mark->owner != this)
        return;
    // The entry stays until the next compaction; its stamp no longer matches.
    mark->owner = nullptr;
    ++mark->stamp;
    dirty = true;
}

void CueLayer::compact()
{
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [this](const Entry &entry) {
                                     return entry.mark->owner != this || entry.mark->stamp != entry.stamp;
                                 }),
                  entries.end());
}

void CueLayer::prepare()
{
    if (!dirty)
        return;
    compact();
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.mark->left < b.mark->left; });
    reach.resize(entries.size());
    double latest = -std::numeric_limits<double>::max();
    for (int i = 0; i < entries.size(); ++i) {
        latest = qMax(latest, entries.at(i).mark->end);
        reach[i] = latest;
    }
    dirty = false;
}

QVector<CueMark *> CueLayer::marks_Between(double from, double to)
{
    prepare();
    QVector<CueMark *> found;
    const int first = int(std::lower_bound(reach.begin(), reach.end(), from) - reach.begin());
    for (int i = first; i < entries.size() && entries.at(i).mark->left <= to; ++i) {
        CueMark *mark = entries.at(i).mark;
        if (mark->end >= from)
            found.append(mark);
    }
    return found;
}

int CueLayer::mark_Count()
{
    compact();
    return entries.size();
}

void CueLayer::prepare_Text(CueMark *mark) const
{
    if (mark->text_Size.isValid())
        return;
    const QFontMetrics metrics(label_Font);
    const QRect text_Rect = metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip | text_Alignment, mark->text);
    mark->text_Size = text_Rect.size();
    // Laid out once, its lines centred as the plot's text item centres them.
    QString lines = mark->text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    mark->static_Text = QStaticText(lines);
    mark->static_Text.setTextFormat(Qt::PlainText);
    mark->static_Text.setTextWidth(text_Rect.width());
    mark->static_Text.setTextOption(QTextOption(Qt::AlignHCenter));
    mark->static_Text.setPerformanceHint(QStaticText::AggressiveCaching);
}

QPointF CueLayer::strip_Point(double key, double value) const
{
    return QPointF(strip_Time->coordToPixel(key), strip_Value->coordToPixel(value));
}

QPointF CueLayer::cue_Point(double key, double value) const
{
    return QPointF(cue_Time->coordToPixel(key), cue_Value->coordToPixel(value));
}

QRectF CueLayer::label_Rect(const CueMark *mark) const
{
    prepare_Text(const_cast<CueMark *>(mark));
    const QPointF centre = cue_Point(mark->label_Key(), mark->label_Value());
    const QSize size = mark->text_Size;
    return QRectF(QPointF(centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0).toPoint(), size);
}

double CueLayer::distance(const CueMark *mark, CueMark::Part part, const QPointF &pos) const
{
    const double tolerance = mParentPlot->selectionTolerance();
    switch (part) {
    case CueMark::Line1:
        return line_Distance(cue_Point(mark->time, strip_Bottom), cue_Point(mark->time, mark->top), pos);
    case CueMark::Line2:
        return line_Distance(strip_Point(mark->time, strip_Bottom), strip_Point(mark->time, strip_Top), pos);
    case CueMark::Line3:
        return line_Distance(strip_Point(mark->time, mark->bar), strip_Point(mark->end, mark->bar), pos);
    case CueMark::Line4:
        return line_Distance(strip_Point(mark->end, mark->end_From), strip_Point(mark->end, mark->end_To), pos);
    case CueMark::Box:
    case CueMark::Label:
        // Box and label are clipped to the cue area: outside it they are not there.
        if (!cue_Area->rect().contains(pos.toPoint()))
            return -1;
        if (part == CueMark::Label)
            return rect_Distance(label_Rect(mark), pos, true, tolerance);
        // A selected box is drawn without its fill, and only its edges count then.
        return rect_Distance(QRectF(cue_Point(mark->left, mark->top), cue_Point(mark->end, mark->bottom)).normalized(),
                             pos, !mark->selected, tolerance);
    default:
        return -1;
    }
}

void CueLayer::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    applyAntialiasingHint(painter, mAntialiased, QCP::aeItems);
}

void CueLayer::draw(QCPPainter *painter)
{
    const double seconds_Per_Pixel = qAbs(cue_Time->pixelToCoord(1) - cue_Time->pixelToCoord(0));
    const QCPRange view = cue_Time->range();
    const double margin = label_Reach * seconds_Per_Pixel;
    const QRectF cue_View = cue_Area->rect();
    painter->setFont(label_Font);
    const QVector<CueMark *> near = marks_Between(view.lower - margin, view.upper + margin);
    QVector<CueMark *> shown;
    for (CueMark *mark : near) {
        // Away from the visible span only a long label can still reach into view.
        if ((mark->end >= view.lower && mark->left <= view.upper) || label_Rect(mark).intersects(cue_View))
            shown.append(mark);
    }
    // Packed tighter than two pixels a mark, edges blur into each other anyway: drawn unsmoothed,
    // and without what later marks paint over or make unreadable.
    const bool dense = near.size() > cue_View.width() / 2;
    if (dense)
        painter->setAntialiasing(false);
    const bool device_Pixels = painter->deviceTransform().isIdentity();
    const QVector<Sight> seen = dense ? sights(shown, cue_View, device_Pixels) : QVector<Sight>(shown.size());
    for (int i = 0; i < shown.size(); ++i)
        draw_Mark(painter, shown.at(i), cue_View, seen.at(i));
}

QVector<CueLayer::Sight> CueLayer::sights(const QVector<CueMark *> &marks, const QRectF &cue_View,
                                          bool device_Pixels) const
{
    QVector<Sight> seen(marks.size());
    // Unsmoothed on device pixels, a vertical line fills the pixel column its x falls in. Every
    // mark's tie lines start at the same rows, so where they join, a mark paints its column from
    // there down to its lower end, over what earlier marks' tie lines drew there.
    const double line1_Top = cue_Point(0, strip_Bottom).y();
    const double line2_Top = strip_Point(0, strip_Top).y();
    const double line2_Bottom = strip_Point(0, strip_Bottom).y();
    const int first_Column = qFloor(cue_View.left());
    QVector<double> painted_To(qCeil(cue_View.width()) + 1, -std::numeric_limits<double>::max());
    // The labels drawn, in buckets of view columns, so that a label is tested against its neighbours.
    constexpr int bucket_Width = 64;
    QVector<QVector<QRectF>> kept_Labels(painted_To.size() / bucket_Width + 1);
    const auto bucket = [&](double x) {
        return qBound(0, (qFloor(x) - first_Column) / bucket_Width, kept_Labels.size() - 1);
    };
    for (int i = marks.size() - 1; i >= 0; --i) {
        const CueMark *mark = marks.at(i);
        Sight &sight = seen[i];
        const QPointF line1_Bottom = cue_Point(mark->time, mark->top);
        const int column = qFloor(line1_Bottom.x()) - first_Column;
        // A selected mark's wider pen reaches into the next column: its lines stay whole.
        if (device_Pixels && !mark->selected && column >= 0 && column < painted_To.size()) {
            // A row of margin keeps the rounding of the lines' ends from leaving a gap.
            sight.lines_From = painted_To.at(column) - 1;
            if (line1_Top <= line2_Bottom + 1 && line2_Top <= line1_Bottom.y() + 1)
                painted_To[column] = qMax(painted_To.at(column), qMax(line1_Bottom.y(), line2_Bottom));
        }
        const QRectF label = label_Rect(mark);
        const int from = bucket(label.left());
        const int to = bucket(label.right());
        for (int b = from; b <= to && sight.label; ++b) {
            const QVector<QRectF> &later = kept_Labels.at(b);
            sight.label = std::none_of(later.begin(), later.end(),
                                       [&label](const QRectF &kept) { return kept.intersects(label); });
        }
        for (int b = from; b <= to && sight.label; ++b)
            kept_Labels[b].append(label);
    }
    return seen;
}

void CueLayer::draw_Mark(QCPPainter *painter, const CueMark *mark, const QRectF &cue_View, const Sight &sight)
{
    const QPen pen = mark->selected ? QPen(Qt::blue, 2) : QPen(mark->colour);
    painter->setPen(pen);
    painter->setClipping(false);  // the lines reach across both areas
    QLineF lines[] = {
        QLineF(cue_Point(mark->time, strip_Bottom), cue_Point(mark->time, mark->top)),
        QLineF(strip_Point(mark->time, strip_Bottom), strip_Point(mark->time, strip_Top)),
        QLineF(strip_Point(mark->time, mark->bar), strip_Point(mark->end, mark->bar)),
        QLineF(strip_Point(mark->end, mark->end_From), strip_Point(mark->end, mark->end_To))};
    // The vertical tie lines lose the rows above lines_From, which later marks paint over.
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (i < 2 && !cut_Above(lines[i], sight.lines_From))
            continue;
        lines[count++] = lines[i];
    }
    painter->drawLines(lines, count);

    // Box and label are clipped to the cue area; most lie inside it and need no clip.
    const QRectF box = QRectF(cue_Point(mark->left, mark->top), cue_Point(mark->end, mark->bottom)).normalized();
    const QRectF text_Box = label_Rect(mark);
    const QRectF inner = cue_View.adjusted(1, 1, -1, -1);
    if (!inner.contains(box) || !inner.contains(text_Box))
        painter->setClipRect(cue_View.translated(0, -1));
    if (box.topLeft().toPoint() != box.bottomRight().toPoint()) {
        // A box narrower than a pixel is all outline, its fill hidden under it.
        const bool filled = !mark->selected && box.width() >= 1;
        painter->setBrush(filled ? QBrush(mark->fill) : QBrush(Qt::NoBrush));
        painter->drawRect(box);
        painter->setBrush(Qt::NoBrush);
    }
    if (!sight.label)
        return;
    if (mark->selected) {
        painter->setPen(QPen(Qt::blue));
        painter->drawRect(text_Box);
    }
    painter->setPen(mark->selected ? QColor(Qt::blue) : QColor(Qt::white));
    painter->drawStaticText(text_Box.topLeft(), mark->static_Text);
}
