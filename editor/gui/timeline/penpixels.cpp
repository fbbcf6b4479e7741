#include "penpixels.h"

#include <QHash>
#include <QtGlobal>

#include <climits>

namespace {

/** The pixel runs a one-pixel pen draws unsmoothed around box on a device of the given size.
 *  The rasterizer traces the closed outline edge by edge from the top left corner, clockwise,
 *  each edge first cut to a pixel beyond the device's sides; an edge runs from the pixel its
 *  start rounds to up to the pixel before the one its end rounds to, loses its first pixel when
 *  the edge before ended there, gains one where it would leave a diagonal gap, and where the
 *  outline turns back on itself reaches half a pixel further. An edge whose end was cut starts
 *  afresh. Returns the count of runs. */
int outline_Runs(const QRectF &box, const QSize &device, QRect runs[4])
{
    enum Direction { Down = 1, Up = 2, Right = 4, Left = 8, Vertical = Down | Up, Horizontal = Right | Left };
    const QPointF lowest(-1, -1);
    const QPointF highest(device.width() + 1, device.height() + 1);
    int count = 0;
    QPoint last(INT_MIN, INT_MIN);
    int last_Direction = 0;
    // Cuts an axis-parallel edge to the device as the rasterizer does; false when none of it is left.
    const auto cut = [&](QPointF &from, QPointF &to) {
        for (int axis = 0; axis < 2; ++axis) {
            double &start = axis ? from.ry() : from.rx();
            double &stop = axis ? to.ry() : to.rx();
            const double low = axis ? lowest.y() : lowest.x();
            const double high = axis ? highest.y() : highest.x();
            if ((start < low && stop <= low) || (start > high && stop >= high)) {
                last.rx() = INT_MIN;
                return false;
            }
            start = qBound(low, start, high);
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
        const bool vertical = qAbs(fixed_Point(to.x()) - fixed_Point(from.x())) < qAbs(fixed_Point(to.y()) - fixed_Point(from.y()));
        int start = fixed_Point(vertical ? from.y() : from.x());
        int stop = fixed_Point(vertical ? to.y() : to.x());
        const int across = fixed_Point(vertical ? from.x() : from.y()) >> 6;
        const bool backward = start > stop;
        if (backward)
            std::swap(start, stop);
        const int direction = vertical ? (backward ? Up : Down) : (backward ? Left : Right);
        if (!only_Its_End && (last_Direction ^ (vertical ? Vertical : Horizontal)) == direction)
            (backward ? stop : start) += backward ? 32 : -32;
        int first_Pixel = (start + 32) >> 6;
        int end_Pixel = (stop + 32) >> 6;
        if (first_Pixel == end_Pixel)
            return;
        const auto at = [vertical, across](int along) { return vertical ? QPoint(across, along) : QPoint(along, across); };
        QPoint first = at(first_Pixel);
        QPoint final = at(end_Pixel - 1);
        if (backward)
            std::swap(first, final);
        if (only_Its_End) {
            last = final;
            return;
        }
        if (last.x() != INT_MIN) {
            const int step = backward ? -1 : 1;
            if (first == last)
                (backward ? end_Pixel : first_Pixel) += step;
            else if (last_Direction != direction &&
                     ((last.x() != first.x() && last.y() != first.y()) || qAbs(last.x() - first.x()) > 1 ||
                      qAbs(last.y() - first.y()) > 1))
                (backward ? end_Pixel : first_Pixel) -= step;
        }
        last_Direction = direction;
        last = final;
        runs[count++] = QRect(at(first_Pixel), at(qMax(first_Pixel, end_Pixel - 1)));
    };
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    edge(corners[3], corners[0], true);
    for (int i = 0; i < 4; ++i)
        edge(corners[i], corners[(i + 1) % 4], false);
    return count;
}

/** Drops runs that another run holds and joins the runs of one column that meet. */
int merge_Runs(QRect runs[4], int count)
{
    const auto joinable = [](const QRect &a, const QRect &b) {
        const bool one_Column = a.width() == 1 && b.width() == 1 && a.left() == b.left() && a.top() <= b.bottom() + 1 &&
                                b.top() <= a.bottom() + 1;
        return one_Column || a.contains(b) || b.contains(a);
    };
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

} // namespace

int box_Outline_Pixels(const QRectF &box, const QSize &device, QRect runs[4])
{
    if (box.left() < 0 || box.top() < 0 || box.right() > device.width() || box.bottom() > device.height())
        return merge_Runs(runs, outline_Runs(box, device, runs));
    // Inside the device no edge is cut, and the runs follow from the corners in fixed point
    // alone: a box moved by whole pixels has its runs moved as much. A dense view has few
    // shapes of box among thousands of marks, each traced once.
    struct Shape {
        QRect runs[4];
        int count;
    };
    static QHash<quint64, Shape> shapes;
    const int left = fixed_Point(box.left());
    const int top = fixed_Point(box.top());
    const QPoint origin(left >> 6, top >> 6);
    const quint64 width = quint64(fixed_Point(box.right()) - (left & ~63));
    const quint64 height = quint64(fixed_Point(box.bottom()) - (top & ~63));
    if (width >= (1u << 24) || height >= (1u << 24))
        return merge_Runs(runs, outline_Runs(box, device, runs));
    const quint64 key = quint64(left & 63) | quint64(top & 63) << 6 | width << 12 | height << 36;
    auto known = shapes.constFind(key);
    if (known == shapes.constEnd()) {
        if (shapes.size() > 65536)
            shapes.clear();
        Shape shape;
        shape.count = merge_Runs(shape.runs, outline_Runs(box, device, shape.runs));
        for (int i = 0; i < shape.count; ++i)
            shape.runs[i].translate(-origin);
        known = shapes.insert(key, shape);
    }
    for (int i = 0; i < known->count; ++i)
        runs[i] = known->runs[i].translated(origin);
    for (int i = known->count; i < 4; ++i)
        runs[i] = QRect();
    return known->count;
}

void wide_Box_Outline_Pixels(const QRectF &box, QRect runs[4])
{
    const QRect outer(QPoint(qRound(box.left()) - 1, qRound(box.top()) - 1), QPoint(qRound(box.right()), qRound(box.bottom())));
    const QRect inner = outer.adjusted(2, 2, -2, -2);
    runs[0] = QRect(outer.topLeft(), QPoint(outer.right(), inner.top() - 1));
    runs[1] = QRect(QPoint(outer.left(), inner.bottom() + 1), outer.bottomRight());
    runs[2] = QRect(QPoint(outer.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom()));
    runs[3] = QRect(QPoint(inner.right() + 1, inner.top()), QPoint(outer.right(), inner.bottom()));
}

QRect box_Fill_Pixels(const QRectF &box, const QRect runs[4], int count)
{
    // The rasterizer fills the pixels whose centres lie inside box; the outline's columns that
    // span the fill take its edge columns.
    QRect fill(QPoint(qRound(box.left()), qRound(box.top())), QPoint(qRound(box.right()) - 1, qRound(box.bottom()) - 1));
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
