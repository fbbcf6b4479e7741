#include "wavegraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

WaveGraph::WaveGraph(QCPAxis *keyAxis, QCPAxis *valueAxis) : QCPGraph(keyAxis, valueAxis)
{
}

void WaveGraph::clear_Points(int room)
{
    data()->set(QVector<QCPGraphData>(), true);
    points.clear();
    points.reserve(room);
}

void WaveGraph::append_Points(const QVector<double> &keys, const QVector<double> &values)
{
    // The data lets go of the points, so that they are appended where they lie.
    data()->set(QVector<QCPGraphData>(), true);
    const int held = points.size();
    const int count = qMin(keys.size(), values.size());
    for (int i = 0; i < count; ++i)
        points.append(QCPGraphData(keys.at(i), values.at(i)));
    if (held > 0 && count > 0 && points.at(held).key < points.at(held - 1).key)
        std::inplace_merge(points.begin(), points.begin() + held, points.end(), qcpLessThanSortKey<QCPGraphData>);
    data()->set(points, true);
}

void WaveGraph::draw(QCPPainter *painter)
{
    const QCPRange keys = keyAxis()->range();
    const auto begin = data()->findBegin(keys.lower);
    const auto end = data()->findEnd(keys.upper);
    if (end - begin <= keyAxis()->axisRect()->width()) {
        QCPGraph::draw(painter);
        return;
    }

    // Both axes are linear: a pixel is an offset plus a multiple of the coordinate.
    const double zero = valueAxis()->coordToPixel(0);
    const double pixels_Per_Value = valueAxis()->coordToPixel(1) - zero;
    const double key_Zero = keyAxis()->coordToPixel(0);
    const double pixels_Per_Key = keyAxis()->coordToPixel(1) - key_Zero;
    painter->setAntialiasing(false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    int column = std::numeric_limits<int>::min();
    double peak = zero;
    const auto draw_Column = [&] {
        if (peak != zero)
            painter->drawRect(QRectF(column, qMin(zero, peak), 1, std::abs(peak - zero)));
    };
    for (auto point = begin; point != end; ++point) {
        const int x = int(std::floor(key_Zero + point->key * pixels_Per_Key));
        const double y = zero + point->value * pixels_Per_Value;
        if (x != column) {
            draw_Column();
            column = x;
            peak = y;
        } else if (std::abs(y - zero) > std::abs(peak - zero)) {
            peak = y;
        }
    }
    draw_Column();
}
