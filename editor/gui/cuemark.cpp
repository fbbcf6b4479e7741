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

double line_Distance(const QPointF &from, const QPointF &to, const QPointF &pos)
{
    return qSqrt(QCPVector2D(pos).distanceSquaredToLine(from, to));
}

} // namespace

CueLayer::CueLayer(QCustomPlot *plot, const QString &layer_Name, QCPAxisRect *strip, QCPAxisRect *cue_Area)
    : QCPLayerable(plot, layer_Name)
    , strip(strip)
    , cue_Area(cue_Area)
{
    label_Font.setPixelSize(12);
}

CueLayer::~CueLayer()
{
    compact();
    for (const Entry &entry : qAsConst(entries))
        delete entry.mark;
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
    return QPointF(strip->axis(QCPAxis::atBottom)->coordToPixel(key), strip->axis(QCPAxis::atLeft)->coordToPixel(value));
}

QPointF CueLayer::cue_Point(double key, double value) const
{
    return QPointF(cue_Area->axis(QCPAxis::atBottom)->coordToPixel(key),
                   cue_Area->axis(QCPAxis::atLeft)->coordToPixel(value));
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
    QCPAxis *time_Axis = cue_Area->axis(QCPAxis::atBottom);
    const double seconds_Per_Pixel = qAbs(time_Axis->pixelToCoord(1) - time_Axis->pixelToCoord(0));
    const QCPRange view = time_Axis->range();
    const double margin = label_Reach * seconds_Per_Pixel;
    const QRectF cue_View = cue_Area->rect();
    painter->setFont(label_Font);
    const QVector<CueMark *> near = marks_Between(view.lower - margin, view.upper + margin);
    // Packed tighter than two pixels a mark, edges blur into each other anyway: drawn unsmoothed.
    if (near.size() > cue_View.width() / 2)
        painter->setAntialiasing(false);
    for (CueMark *mark : near) {
        // Away from the visible span only a long label can still reach into view.
        if ((mark->end < view.lower || mark->left > view.upper) && !label_Rect(mark).intersects(cue_View))
            continue;
        draw_Mark(painter, mark, cue_View);
    }
}

void CueLayer::draw_Mark(QCPPainter *painter, const CueMark *mark, const QRectF &cue_View)
{
    const QPen pen = mark->selected ? QPen(Qt::blue, 2) : QPen(mark->colour);
    painter->setPen(pen);
    painter->setClipping(false);  // the lines reach across both areas
    const QLineF lines[] = {
        QLineF(cue_Point(mark->time, strip_Bottom), cue_Point(mark->time, mark->top)),
        QLineF(strip_Point(mark->time, strip_Bottom), strip_Point(mark->time, strip_Top)),
        QLineF(strip_Point(mark->time, mark->bar), strip_Point(mark->end, mark->bar)),
        QLineF(strip_Point(mark->end, mark->end_From), strip_Point(mark->end, mark->end_To))};
    painter->drawLines(lines, 4);

    // Box and label are clipped to the cue area; most lie inside it and need no clip.
    const QRectF box = QRectF(cue_Point(mark->left, mark->top), cue_Point(mark->end, mark->bottom)).normalized();
    const QRectF text_Box = label_Rect(mark);
    const QRectF inner = cue_View.adjusted(1, 1, -1, -1);
    if (!inner.contains(box) || !inner.contains(text_Box))
        painter->setClipRect(cue_View.translated(0, -1));
    if (box.topLeft().toPoint() != box.bottomRight().toPoint()) {
        painter->setBrush(mark->selected ? QBrush(Qt::NoBrush) : QBrush(mark->fill));
        painter->drawRect(box);
        painter->setBrush(Qt::NoBrush);
    }
    if (mark->selected) {
        painter->setPen(QPen(Qt::blue));
        painter->drawRect(text_Box);
    }
    painter->setPen(mark->selected ? QColor(Qt::blue) : QColor(Qt::white));
    painter->drawStaticText(text_Box.topLeft(), mark->static_Text);
}
