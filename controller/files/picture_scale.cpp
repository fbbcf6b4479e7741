#include "files/picture_scale.h"

#include "app/loopjobs.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Qt splits a conversion of more than two pieces of 64 KiB.
constexpr qsizetype kPieceBytes = 64 * 1024;
// Weights of the source pixels in a scaled pixel add up to this.
constexpr int kWhole = 1 << 12;

/** The source pixels one scaled pixel takes along an axis, and their weights. */
struct Taps
{
    int first = 0;
    std::vector<int> weights;
};

// The taps of each of target pixels along an axis of source pixels.
std::vector<Taps> axis_taps(int source, int target)
{
    std::vector<Taps> taps(static_cast<size_t>(target), Taps{});
    const double step = double(source) / target;
    for (int d = 0; d < target; ++d) {
        Taps &tap = taps[size_t(d)];
        std::vector<double> parts;
        if (step >= 1) {
            // Smaller: the pixels under [d, d + 1) of the target, each by how much of it it covers.
            const double from = d * step;
            const double to = std::min<double>(source, from + step);
            tap.first = int(from);
            for (int s = tap.first; s < to; ++s)
                parts.push_back((std::min<double>(s + 1, to) - std::max<double>(s, from)) / step);
        } else {
            // Larger: between the two pixels whose centres lie around this one's.
            const double at = std::clamp((d + 0.5) * step - 0.5, 0.0, double(source - 1));
            tap.first = std::min(int(at), source - 1);
            const double beyond = at - tap.first;
            parts = {1 - beyond};
            if (tap.first + 1 < source)
                parts.push_back(beyond);
        }
        int given = 0;
        for (const double part : parts) {
            tap.weights.push_back(int(std::lround(part * kWhole)));
            given += tap.weights.back();
        }
        // Rounding left over goes to the heaviest, so that a plain colour stays that colour.
        *std::max_element(tap.weights.begin(), tap.weights.end()) += kWhole - given;
    }
    return taps;
}

quint8 channel(int sum)
{
    return quint8(std::clamp((sum + kWhole / 2) / kWhole, 0, 255));
}

// A pixel from the weighted sum of count pixels, each step pixels after the one before.
QRgb mixed(const QRgb *pixels, const Taps &tap, qsizetype step)
{
    int a = 0, r = 0, g = 0, b = 0;
    for (size_t i = 0; i < tap.weights.size(); ++i) {
        const QRgb pixel = pixels[qsizetype(tap.first + int(i)) * step];
        const int weight = tap.weights[i];
        a += qAlpha(pixel) * weight;
        r += qRed(pixel) * weight;
        g += qGreen(pixel) * weight;
        b += qBlue(pixel) * weight;
    }
    return qRgba(channel(r), channel(g), channel(b), channel(a));
}

} // namespace

QImage converted_in_rows(const QImage &picture, QImage::Format format)
{
    if (picture.format() == format)
        return picture;
    QImage result(picture.size(), format);
    if (result.isNull())
        return result;
    const int rows = int(std::max<qsizetype>(1, kPieceBytes / std::max(picture.bytesPerLine(), result.bytesPerLine())));
    for (int y = 0; y < picture.height(); y += rows) {
        if (job_stop_requested())
            return {};
        const QImage piece = picture.copy(0, y, picture.width(), std::min(rows, picture.height() - y)).convertToFormat(format);
        for (int line = 0; line < piece.height(); ++line)
            std::memcpy(result.scanLine(y + line), piece.constScanLine(line), size_t(result.bytesPerLine()));
    }
    result.setColorSpace(picture.colorSpace());
    return result;
}

QImage smoothly_scaled(const QImage &picture, const QSize &size)
{
    const std::vector<Taps> across = axis_taps(picture.width(), size.width());
    const std::vector<Taps> down = axis_taps(picture.height(), size.height());
    // Down first, into the scaled height at the source's width; then across.
    QImage tall(picture.width(), size.height(), picture.format());
    QImage result(size, picture.format());
    if (tall.isNull() || result.isNull())
        return {};
    const qsizetype rowStep = picture.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (int y = 0; y < size.height(); ++y) {
        if (job_stop_requested())
            return {};
        const QRgb *column = reinterpret_cast<const QRgb *>(picture.constBits());
        QRgb *line = reinterpret_cast<QRgb *>(tall.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = mixed(column + x, down[size_t(y)], rowStep);
    }
    for (int y = 0; y < size.height(); ++y) {
        if (job_stop_requested())
            return {};
        const QRgb *source = reinterpret_cast<const QRgb *>(tall.constScanLine(y));
        QRgb *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = mixed(source, across[size_t(x)], 1);
    }
    return result;
}
