/*
 * Predicts, without painting, the device pixels that Qt's rasterizer gives an unsmoothed one-pixel
 * or two-pixel pen along axis-parallel lines and box outlines, and the pixels a box fill leaves
 * beside them, all as integer QRects. PixelCover keeps sorted, disjoint runs of covered rows for
 * each pixel column. Drawings painted later can be added to it first, and earlier ones are then
 * tested with hides() or shortened with trimmed(). PixelPainter writes such rects straight into a
 * 32-bit image's bits, blending premultiplied pixels with the painter's rounding, and gathers in
 * touched the bounding rect of what it wrote.
 */
#include "cuepixels.h"

#include <QHash>
#include <QPainter>
#include <QtGlobal>

#include <algorithm>
#include <climits>

namespace {

/** A pixel coordinate in 26.6 fixed point, as the rasterizer takes it. */
int fixed(double pixel)
{
    // int() truncates toward zero, so 2.7 gives 172 and -0.5 gives -32; callers shift right by 6
    // to get a pixel index.
    return int(pixel * 64.);
}

/** The pixel runs a one-pixel pen draws unsmoothed around box on a device of the given size.
 *  The rasterizer traces the closed outline edge by edge from the top left corner, clockwise,
 *  each edge first cut to a pixel beyond the device's sides; an edge runs from the pixel its
 *  start rounds to up to the pixel before the one its end rounds to, loses its first pixel when
 *  the edge before ended there, gains one where it would leave a diagonal gap, and where the
 *  outline turns back on itself reaches half a pixel further. An edge whose end was cut starts
 *  afresh. Returns the count of runs. */
int outline_Runs(const QRectF &box, const QSize &device, QRect runs[4])
{
    // Directions are bits, so a direction XOR its axis's mask gives the opposite one: Down ^
    // Vertical is Up.
    enum Direction { Down = 1, Up = 2, Right = 4, Left = 8, Vertical = Down | Up, Horizontal = Right | Left };
    // The cut bounds lie one pixel beyond each side of the device: from -1 to width + 1 and height
    // + 1.
    const QPointF lowest(-1, -1);
    const QPointF highest(device.width() + 1, device.height() + 1);
    int count = 0;
    // last is the pixel where the previous run ended; INT_MIN in x means there is none, and the
    // next edge starts afresh without dropping or adding a pixel.
    QPoint last(INT_MIN, INT_MIN);
    int last_Direction = 0;
    // Cuts an axis-parallel edge to the device as the rasterizer does; false when none of it is left.
    const auto cut = [&](QPointF &from, QPointF &to) {
        for (int axis = 0; axis < 2; ++axis) {
            double &start = axis ? from.ry() : from.rx();
            double &stop = axis ? to.ry() : to.rx();
            const double low = axis ? lowest.y() : lowest.x();
            const double high = axis ? highest.y() : highest.x();
            // When both ends lie beyond the same bound, nothing of the edge is drawn and the next
            // edge has no end to join.
            if ((start < low && stop <= low) || (start > high && stop >= high)) {
                last.rx() = INT_MIN;
                return false;
            }
            start = qBound(low, start, high);
            // A clipped end is no corner of the outline, so last is cleared and the next edge is
            // not joined to it.
            if (stop < low || stop > high) {
                last.rx() = INT_MIN;
                stop = qBound(low, stop, high);
            }
        }
        return true;
    };
    const auto edge = [&](QPointF from, QPointF to, bool only_Its_End) {
        if (!cut(from, to))
            return;
        // The edge runs along the axis with the larger fixed-point change; across is the pixel
        // index on the other axis.
        const bool vertical = qAbs(fixed(to.x()) - fixed(from.x())) < qAbs(fixed(to.y()) - fixed(from.y()));
        int start = fixed(vertical ? from.y() : from.x());
        int stop = fixed(vertical ? to.y() : to.x());
        const int across = fixed(vertical ? from.x() : from.y()) >> 6;
        const bool backward = start > stop;
        if (backward)
            std::swap(start, stop);
        const int direction = vertical ? (backward ? Up : Down) : (backward ? Left : Right);
        // When the edge turns back on its own axis, as Up after Down, it reaches half a pixel (32
        // units) further at its start, which is stop after the swap of a backward edge.
        if (!only_Its_End && (last_Direction ^ (vertical ? Vertical : Horizontal)) == direction)
            (backward ? stop : start) += backward ? 32 : -32;
        // Adding 32 before the shift rounds to the nearest pixel: 10.4 pixels (665) gives pixel
        // 10, 10.6 (678) gives 11. The end pixel is excluded, so an edge that rounds to no pixels
        // returns and leaves last as it was.
        int first_Pixel = (start + 32) >> 6;
        int end_Pixel = (stop + 32) >> 6;
        if (first_Pixel == end_Pixel)
            return;
        const auto at = [vertical, across](int along) { return vertical ? QPoint(across, along) : QPoint(along, across); };
        QPoint first = at(first_Pixel);
        // first and final follow the order in which the edge is traced, so final is the pixel the
        // next edge joins.
        QPoint final = at(end_Pixel - 1);
        if (backward)
            std::swap(first, final);
        // The pre-pass over the closing edge only records its last pixel, so the top edge knows
        // where the outline arrives from.
        if (only_Its_End) {
            last = final;
            return;
        }
        if (last.x() != INT_MIN) {
            const int step = backward ? -1 : 1;
            // The pixel shared with the previous run is dropped from this one; for a backward edge
            // that pixel sits at end_Pixel - 1.
            if (first == last)
                (backward ? end_Pixel : first_Pixel) += step;
            else if (last_Direction != direction &&
                     ((last.x() != first.x() && last.y() != first.y()) || qAbs(last.x() - first.x()) > 1 ||
                      qAbs(last.y() - first.y()) > 1))
                (backward ? end_Pixel : first_Pixel) -= step;
        }
        last_Direction = direction;
        last = final;
        // If dropping a pixel left first_Pixel at end_Pixel, qMax keeps the rect valid, holding
        // just the pixel at first_Pixel.
        runs[count++] = QRect(at(first_Pixel), at(qMax(first_Pixel, end_Pixel - 1)));
    };
    // The corners run clockwise on a device whose y grows downward. The closing edge from the
    // bottom left is traced twice: first only for its end, then in full.
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    edge(corners[3], corners[0], true);
    for (int i = 0; i < 4; ++i)
        edge(corners[i], corners[(i + 1) % 4], false);
    return count;
}

/** Drops runs that another run holds and joins the runs of one column that meet. */
int merge_Runs(QRect runs[4], int count)
{
    // Two one-column runs in the same column join when they overlap or touch, and any run joins
    // one it contains or is contained by.
    const auto joinable = [](const QRect &a, const QRect &b) {
        const bool one_Column = a.width() == 1 && b.width() == 1 && a.left() == b.left() && a.top() <= b.bottom() + 1 &&
                                b.top() <= a.bottom() + 1;
        return one_Column || a.contains(b) || b.contains(a);
    };
    // After each join the last run fills the freed place and the scan restarts, since the united
    // run may now join one already passed.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < count && !merged; ++i) {
            for (int j = i + 1; j < count && !merged; ++j) {
                if (joinable(runs[i], runs[j])) {
                    runs[i] = runs[i].united(runs[j]);
                    runs[j] = runs[--count];
                    runs[count] = QRect();
                    merged = true;
                }
            }
        }
    }
    return count;
}

/** x's four 8-bit channels times a / 255, rounded as Qt's painter rounds them. */
inline quint32 byte_Mul(quint32 x, quint32 a)
{
    // Red and blue are multiplied together in the 0xff00ff lanes, then alpha and green. Adding t
    // >> 8 and 0x80 before the shift by 8 divides by 255 with rounding: 255 × 128 = 32640, plus
    // 127 and 128 is 32895, which shifts to 128.
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

/** The premultiplied pixel source painted over destination. */
inline quint32 over(quint32 source, quint32 destination)
{
    // Premultiplied source-over adds the source to the destination scaled by what the source
    // leaves transparent; an opaque source replaces the destination.
    return source + byte_Mul(destination, 255 - qAlpha(source));
}

} // namespace

QRect pen_Line_Pixels(const QPointF &from, const QPointF &to)
{
    // Each end's pixel is its fixed-point value shifted right, so 10.9 falls in pixel 10; the rect
    // spans from the lower end to the higher on both axes.
    return QRect(QPoint(qMin(fixed(from.x()), fixed(to.x())) >> 6, qMin(fixed(from.y()), fixed(to.y())) >> 6),
                 QPoint(qMax(fixed(from.x()), fixed(to.x())) >> 6, qMax(fixed(from.y()), fixed(to.y())) >> 6));
}

QRect wide_Line_Pixels(const QPointF &from, const QPointF &to)
{
    // The line takes the pixel on each side of its rounded coordinate: a line at x = 10.2 covers
    // columns 9 and 10, and its length starts one pixel before its rounded lower end.
    return QRect(QPoint(qRound(qMin(from.x(), to.x())) - 1, qRound(qMin(from.y(), to.y())) - 1),
                 QPoint(qRound(qMax(from.x(), to.x())), qRound(qMax(from.y(), to.y()))));
}

int box_Outline_Pixels(const QRectF &box, const QSize &device, QRect runs[4])
{
    return merge_Runs(runs, outline_Runs(box, device, runs));
}

void wide_Box_Outline_Pixels(const QRectF &box, QRect runs[4])
{
    // A box from 10 to 20 on both axes gives outer 9 to 20 and inner 11 to 18. The top and bottom
    // runs take the full width and the side runs only the rows between them, so no pixel is in two
    // runs.
    const QRect outer(QPoint(qRound(box.left()) - 1, qRound(box.top()) - 1), QPoint(qRound(box.right()), qRound(box.bottom())));
    const QRect inner = outer.adjusted(2, 2, -2, -2);
    runs[0] = QRect(outer.topLeft(), QPoint(outer.right(), inner.top() - 1));
    runs[1] = QRect(QPoint(outer.left(), inner.bottom() + 1), outer.bottomRight());
    runs[2] = QRect(QPoint(outer.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom()));
    runs[3] = QRect(QPoint(inner.right() + 1, inner.top()), QPoint(outer.right(), inner.bottom()));
}

// The fill starts at the rounded left edge and ends one column before the rounded right edge: a
// left edge at 10.3 gives column 10, whose centre 10.5 lies inside, and a right edge at 20.3 gives
// column 19, since 20.5 lies outside.
QRect box_Fill_Pixels(const QRectF &box, const QRect runs[4], int count)
{
    // The rasterizer fills the pixels whose centres lie inside box; the outline's columns that
    // span the fill take its edge columns.
    QRect fill(QPoint(qRound(box.left()), qRound(box.top())), QPoint(qRound(box.right()) - 1, qRound(box.bottom()) - 1));
    // Only one-column runs that reach from the fill's top row to its bottom row shrink it, each by
    // the edge column it shares; the loop stops once the fill is empty.
    for (int i = 0; i < count && !fill.isEmpty(); ++i) {
        const QRect &run = runs[i];
        if (run.width() != 1 || run.top() > fill.top() || run.bottom() < fill.bottom())
            continue;
        if (run.left() == fill.left())
            fill.setLeft(fill.left() + 1);
        else if (run.left() == fill.right())
            fill.setRight(fill.right() - 1);
    }
    return fill;
}

// A negative width gives no columns, and device bounds every rect the methods look at.
PixelCover::PixelCover(const QSize &device)
    : device(QPoint(0, 0), device)
    , columns(std::max(device.width(), 0))
{
}

std::vector<PixelCover::Run>::const_iterator PixelCover::run_Over(int column, int row) const
{
    // add() keeps each column's runs sorted, disjoint and never adjacent, so only the last run
    // starting at or above row can hold it.
    const std::vector<Run> &runs = columns[column];
    const auto after =
        std::upper_bound(runs.begin(), runs.end(), row, [](int row, const Run &run) { return row < run.first; });
    // That run holds row only if it reaches down to it; otherwise row lies in a gap.
    return after == runs.begin() || std::prev(after)->second < row ? runs.end() : std::prev(after);
}

bool PixelCover::hides(const QRect &rect) const
{
    // Only the part on the device counts; a rect wholly off the device checks no column and so
    // counts as hidden.
    const QRect seen = rect & device;
    for (int column = seen.left(); column <= seen.right(); ++column) {
        const auto over = run_Over(column, seen.top());
        // Touching runs are joined, so a column is hidden only where a single run spans from
        // seen's top to its bottom.
        if (over == columns[column].end() || over->second < seen.bottom())
            return false;
    }
    return true;
}

QRect PixelCover::trimmed(QRect rect) const
{
    const QRect seen = rect & device;
    if (seen.isEmpty())
        return rect;
    // The new top is the least of the columns' tops and the new bottom the greatest of their
    // bottoms: covered rows 0–4 in one column and 0–2 in another move a rect starting at row 0 to
    // row 3. A rect covered everywhere comes back with its top below its bottom.
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (int column = seen.left(); column <= seen.right(); ++column) {
        const auto end = columns[column].end();
        const auto over_Top = run_Over(column, seen.top());
        const auto over_Bottom = run_Over(column, seen.bottom());
        top = qMin(top, over_Top == end ? seen.top() : over_Top->second + 1);
        bottom = qMax(bottom, over_Bottom == end ? seen.bottom() : over_Bottom->first - 1);
    }
    // Rows of rect above or below the device are dropped too, since top and bottom start from
    // seen.
    rect.setTop(qMax(rect.top(), top));
    rect.setBottom(qMin(rect.bottom(), bottom));
    return rect;
}

void PixelCover::add(const QRect &rect)
{
    const QRect seen = rect & device;
    for (int column = seen.left(); column <= seen.right(); ++column) {
        std::vector<Run> &runs = columns[column];
        Run joined(seen.top(), seen.bottom());
        // first is the first run that ends at or after the row above the new rows. It and each
        // later run starting at most one row below them are merged: runs 0–3 and 8–9 with rows 4–7
        // added become 0–9.
        auto first = std::lower_bound(runs.begin(), runs.end(), joined.first - 1,
                                      [](const Run &run, int row) { return run.second < row; });
        auto last = first;
        for (; last != runs.end() && last->first <= joined.second + 1; ++last)
            joined = Run(qMin(joined.first, last->first), qMax(joined.second, last->second));
        // erase returns the place where the merged runs stood, so the joined run goes there and
        // the order holds.
        runs.insert(runs.erase(first, last), joined);
    }
}

PixelPainter::PixelPainter(QImage &image)
{
    // The bits are taken only from an image that paints_On accepts; fill and draw write nothing
    // while bits is null.
    if (!paints_On(image))
        return;
    bits = image.bits();
    bytes_Per_Line = image.bytesPerLine();
    bounds = image.rect();
}

bool PixelPainter::paints_On(const QImage &image)
{
    // Both formats hold one 32-bit word per pixel, which is what fill and draw write. bits() on a
    // shared image would copy it first, so only a detached image is written in place.
    return (image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32) &&
           image.isDetached();
}

QRgb PixelPainter::fill_Pixel(const QColor &colour)
{
    // Asked of the painter once per colour: over a transparent pixel its fill leaves the very
    // pixel it blends with.
    static QHash<QRgb, QRgb> known;
    // Each colour is looked up by its unpremultiplied rgba in a static table that grows with every
    // new colour.
    const auto found = known.constFind(colour.rgba());
    if (found != known.constEnd())
        return *found;
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    // The colour is painted over a transparent pixel, which leaves the premultiplied value as the
    // painter rounds it.
    QPainter(&probe).fillRect(probe.rect(), colour);
    const QRgb pixel = reinterpret_cast<const QRgb *>(probe.constScanLine(0))[0];
    known.insert(colour.rgba(), pixel);
    return pixel;
}

void PixelPainter::fill(const QRect &rect, QRgb pixel)
{
    const QRect seen = rect & bounds;
    if (seen.isEmpty() || !bits)
        return;
    // touched gathers the bounding rect of every write, not the exact pixels.
    touched |= seen;
    const int width = seen.width();
    for (int y = seen.top(); y <= seen.bottom(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(bits + y * bytes_Per_Line) + seen.left();
        // An opaque pixel overwrites the row outright; any other is blended over each destination
        // pixel.
        if (qAlpha(pixel) == 255) {
            std::fill(row, row + width, pixel);
        } else {
            for (int x = 0; x < width; ++x)
                row[x] = over(pixel, row[x]);
        }
    }
}

void PixelPainter::draw(const QPoint &at, const QImage &picture, const QRect &clip)
{
    // The picture's top left goes at at, and its rows and columns are read offset by at, so a
    // clipped start reads from inside the picture.
    const QRect seen = QRect(at, picture.size()) & clip & bounds;
    // Only premultiplied ARGB32 pictures are drawn, because over() takes premultiplied source
    // pixels.
    if (seen.isEmpty() || !bits || picture.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    touched |= seen;
    for (int y = seen.top(); y <= seen.bottom(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(bits + y * bytes_Per_Line) + seen.left();
        const auto *source = reinterpret_cast<const quint32 *>(picture.constScanLine(y - at.y())) + (seen.left() - at.x());
        for (int x = 0; x < seen.width(); ++x) {
            const quint32 pixel = source[x];
            // Alpha sits in the top byte, so any value from 0xff000000 on is opaque and copied,
            // zero is fully transparent and skipped, and the rest are blended.
            if (pixel >= 0xff000000u)
                row[x] = pixel;
            else if (pixel)
                row[x] = over(pixel, row[x]);
        }
    }
}
