#include "wavegraph.h"

#include <algorithm>
#include <cmath>

WaveGraph::WaveGraph(QCPAxis *keyAxis, QCPAxis *valueAxis) : QCPGraph(keyAxis, valueAxis)
{
}

void WaveGraph::clear_Points(int room)
{
    data()->set(QVector<QCPGraphData>(), true);
    // The room is touched now, while the workers read their first pieces, so that appending a
    // piece finds its memory ready (a cleared vector keeps its room).
    points.resize(room);
    points.clear();
}

void WaveGraph::append_Points(const QVector<double> &keys, const QVector<double> &values)
{
    // The data lets go of the points, so that they are appended where they lie.
    data()->set(QVector<QCPGraphData>(), true);
    const int held = points.size();
    const int count = qMin(keys.size(), values.size());
    // Written through a pointer: an append per point checks the vector's room and sharing each time.
    points.resize(held + count);
    QCPGraphData *appended = points.data() + held;
    for (int i = 0; i < count; ++i)
        appended[i] = QCPGraphData(keys.at(i), values.at(i));
    if (held > 0 && count > 0 && points.at(held).key < points.at(held - 1).key)
        std::inplace_merge(points.begin(), points.begin() + held, points.end(), qcpLessThanSortKey<QCPGraphData>);
    data()->set(points, true);
}

void WaveGraph::draw(QCPPainter *painter)
{
    const QCPRange keys = keyAxis()->range();
    const auto begin = data()->findBegin(keys.lower);
    const auto end = data()->findEnd(keys.upper);
    // Both axes are linear: a pixel is an offset plus a multiple of the coordinate.
    const double key_Zero = keyAxis()->coordToPixel(0);
    const double pixels_Per_Key = keyAxis()->coordToPixel(1) - key_Zero;
    if (end - begin <= keyAxis()->axisRect()->width() || pixels_Per_Key <= 0) {
        QCPGraph::draw(painter);
        return;
    }

    const double zero = valueAxis()->coordToPixel(0);
    const double pixels_Per_Value = valueAxis()->coordToPixel(1) - zero;
    QVector<QRectF> bars;
    bars.reserve(int(keyAxis()->axisRect()->width()) + 2);
    for (auto point = begin; point != end;) {
        // The column's floor without the library's floor, which is a call on every point: points
        // left of the axis (negative pixels) round down as well.
        const double pixel = key_Zero + point->key * pixels_Per_Key;
        const int column = int(pixel) - (pixel < int(pixel));
        const double next_Column_Key = (column + 1 - key_Zero) / pixels_Per_Key;
        double top = point->value;
        for (++point; point != end && point->key < next_Column_Key; ++point) {
            if (std::abs(point->value) > std::abs(top))
                top = point->value;
        }
        const double peak = zero + top * pixels_Per_Value;
        if (peak != zero)
            bars.append(QRectF(column, qMin(zero, peak), 1, std::abs(peak - zero)));
    }
    painter->setAntialiasing(false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    painter->drawRects(bars.constData(), bars.size());
}
