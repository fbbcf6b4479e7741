#include "wavegraph.h"

#include "timeline/pixelblend_arithmetic.h"

#include <algorithm>
#include <cmath>

WaveGraph::WaveGraph(QCPAxis *keyAxis, QCPAxis *valueAxis, std::shared_ptr<WavePeaks> peaks)
    : QCPGraph(keyAxis, valueAxis)
    , peaks(std::move(peaks))
{
}

void WaveGraph::clear_Points(int room)
{
    data()->set(QVector<QCPGraphData>(), true);
    // The room is touched now, while the workers read their first pieces, so that appending a
    // piece finds its memory ready (a cleared vector keeps its room).
    points.resize(room);
    points.clear();
    peaks->clear();
    peaks_Taken = 0;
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
    // Points merged in among those held change the peaks of blocks before them: all are taken
    // in anew then.
    if (held > 0 && count > 0 && points.at(held).key < points.at(held - 1).key) {
        std::inplace_merge(points.begin(), points.begin() + held, points.end(), qcpLessThanSortKey<QCPGraphData>);
        peaks_Taken = 0;
    }
    peaks->take_In(points.constData(), peaks_Taken, points.size());
    peaks_Taken = points.size();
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
    // The points both halves draw, and the peaks the upper half took in of them.
    const QCPGraphData *const held = data()->constBegin();
    const bool peaks_Held = peaks && data()->size() == peaks->size();
    const auto key_Below = [](const QCPGraphData &point, double key) { return point.key < key; };
    for (auto point = begin; point != end;) {
        // The column's floor without the library's floor, which is a call on every point: points
        // left of the axis (negative pixels) round down as well.
        const double pixel = key_Zero + point->key * pixels_Per_Key;
        const int column = int(pixel) - (pixel < int(pixel));
        const double next_Column_Key = (column + 1 - key_Zero) / pixels_Per_Key;
        // The column's points run to the first at the next column's key; their peak is the first
        // of those farthest from zero.
        const auto next = std::lower_bound(point + 1, end, next_Column_Key, key_Below);
        double top = point->value;
        if (peaks_Held) {
            top = held[peaks->peak_Of(held, int(point - held), int(next - held))].value;
        } else {
            for (auto at = point + 1; at != next; ++at)
                if (std::abs(at->value) > std::abs(top))
                    top = at->value;
        }
        point = next;
        const double peak = zero + top * pixels_Per_Value;
        if (peak != zero)
            bars.append(QRectF(column, qMin(zero, peak), 1, std::abs(peak - zero)));
    }
    // Unsmoothed, the plot's painter stops shifting by half a pixel.
    painter->setAntialiasing(false);
    if (fill_Bars_In_Pixels(painter, bars))
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    painter->drawRects(bars.constData(), bars.size());
}

bool WaveGraph::fill_Bars_In_Pixels(QCPPainter *painter, const QVector<QRectF> &bars)
{
    QPaintDevice *device = painter->device();
    if (!painter->deviceTransform().isIdentity() || device->devType() != QInternal::Image)
        return false;
    QImage &image = *static_cast<QImage *>(device);
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
        return false;
    // The brush's colour in each pixel row, as the painter fills a column with it: the strip's
    // gradient runs down the rows, alike across them.
    if (column.height() != image.height())
        column = QImage(1, image.height(), QImage::Format_ARGB32_Premultiplied);
    column.fill(Qt::transparent);
    QPainter(&column).fillRect(column.rect(), brush());
    // Each bar cut to the clip the plot sets.
    const QRect device_Rect = image.rect();
    const QRect clip = painter->hasClipping() ? painter->clipBoundingRect().toRect() & device_Rect : device_Rect;
    const auto *colours = reinterpret_cast<const quint32 *>(column.constBits());
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const QRectF &bar : bars) {
        const QRect pixels = bar_Pixels(bar) & clip;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            auto *row = reinterpret_cast<quint32 *>(bits + y * stride);
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                row[x] = pixel_arithmetic::over(colours[y], row[x]);
        }
    }
    return true;
}
