/*
 * Writes premultiplied 32-bit pixels straight into a QImage through the raw pointer and line
 * stride that the constructor takes once, so every fill, clear, copy and draw below indexes rows
 * as bits plus y times bytes_Per_Line. Opaque fills are plain stores, while translucent fills and
 * pictures go through pixel_Blend's routines. fill_Pixel asks Qt's own painter once per colour for
 * the pixel it would write. draw clips the picture to clip and the image, widens touched, then
 * blends row by row in draw_Inside.
 */
#include "pixelpainter.h"

#include "pixelblend.h"

#include <QHash>
#include <QPainter>

#include <cstring>

PixelPainter::PixelPainter(QImage &image)
{
    // When the image cannot be painted, bits stays null, and fill and drawn_Pixels then return
    // before touching any pixel.
    if (!paints_On(image))
        return;
    // paints_On has required the image to be detached, so the pixels written through this pointer
    // are the image's own.
    bits = image.bits();
    bytes_Per_Line = image.bytesPerLine();
    bounds = image.rect();
}

bool PixelPainter::paints_On(const QImage &image)
{
    return (image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32) &&
           image.isDetached();
}

QRgb PixelPainter::fill_Pixel(const QColor &colour)
{
    // Asked of the painter once per colour: over a transparent pixel its fill leaves the very
    // pixel it blends with.
    static QHash<QRgb, QRgb> known;
    // The cache is keyed by the colour's unpremultiplied rgba.
    const auto found = known.constFind(colour.rgba());
    if (found != known.constEnd())
        return *found;
    // Source over a transparent pixel leaves the source, so this one pixel holds exactly the
    // premultiplied value Qt's raster painter produces for colour.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QPainter(&probe).fillRect(probe.rect(), colour);
    const QRgb pixel = reinterpret_cast<const QRgb *>(probe.constScanLine(0))[0];
    known.insert(colour.rgba(), pixel);
    return pixel;
}

void PixelPainter::fill_Rows(quint32 *first, const QRect &seen, QRgb pixel) const
{
    // The stride is in pixels, not bytes: 4000 bytes per line give 1000.
    const qsizetype stride = bytes_Per_Line / qsizetype(sizeof(quint32));
    const int width = seen.width();
    // A pixel that is not fully opaque has to be blended with what lies below, not stored.
    if (qAlpha(pixel) < 255) {
        pixel_Blend().fill_Over(first, stride, seen.height(), width, pixel);
        return;
    }
    if (width == 2) {
        // The two columns of a selected cue's lines: two pixels a row.
        for (int rows = seen.height(); rows > 0; --rows, first += stride) {
            first[0] = pixel;
            first[1] = pixel;
        }
        return;
    }
    for (int rows = seen.height(); rows > 0; --rows, first += stride)
        std::fill(first, first + width, pixel);
}

void PixelPainter::clear_Inside(const QRect &seen) const
{
    // All-zero bytes are the transparent premultiplied pixel; each row starts left times four
    // bytes in, so left 10 is 40 bytes.
    for (int y = seen.top(); y <= seen.bottom(); ++y)
        std::memset(bits + y * bytes_Per_Line + seen.left() * qsizetype(sizeof(quint32)), 0,
                    std::size_t(seen.width()) * sizeof(quint32));
}

void PixelPainter::copy_Inside(const QImage &from, const QRect &seen) const
{
    for (int y = seen.top(); y <= seen.bottom(); ++y)
        std::memcpy(bits + y * bytes_Per_Line + seen.left() * qsizetype(sizeof(quint32)),
                    from.constScanLine(y) + seen.left() * qsizetype(sizeof(quint32)),
                    std::size_t(seen.width()) * sizeof(quint32));
}

QRect PixelPainter::drawn_Pixels(const QPoint &at, const QImage &picture, const QRect &clip) const
{
    // A null bits means the image could not be painted; pictures in any other format are not
    // drawn.
    if (!bits || picture.format() != QImage::Format_ARGB32_Premultiplied)
        return QRect();
    // With at (-5, 3) and a 20 by 10 picture, columns -5 to 14 are cut to 0 to 14 by the image's
    // bounds.
    return pixels_Shared(pixels_Shared(QRect(at, picture.size()), clip), bounds);
}

void PixelPainter::draw(const QPoint &at, const QImage &picture, const QRect &clip)
{
    const QRect seen = drawn_Pixels(at, picture, clip);
    if (seen.isEmpty())
        return;
    // touched grows before the pixels are written, so painted() covers everything drawn.
    touched = pixels_Joined(touched, seen);
    draw_Inside(at, picture, seen);
}

void PixelPainter::draw_Inside(const QPoint &at, const QImage &picture, const QRect &clip) const
{
    // Callers of draw_Inside give their own clip, so the seen pixels are worked out again here.
    const QRect seen = drawn_Pixels(at, picture, clip);
    if (seen.isEmpty())
        return;
    const PixelBlend &blend = pixel_Blend();
    // Row by row through both images' own pointers: a label's picture is a few tens of rows,
    // and a view paints hundreds of them.
    const qsizetype source_Stride = picture.bytesPerLine();
    // The source starts at seen's offset inside the picture: at x -5 and seen left 0, that is
    // picture column 5, 20 bytes into the row.
    const uchar *source = picture.constBits() + (seen.top() - at.y()) * source_Stride +
                          (seen.left() - at.x()) * qsizetype(sizeof(quint32));
    uchar *row = bits + seen.top() * bytes_Per_Line + seen.left() * qsizetype(sizeof(quint32));
    for (int rows = seen.height(); rows > 0; --rows, row += bytes_Per_Line, source += source_Stride)
        blend.picture_Over(reinterpret_cast<quint32 *>(row), reinterpret_cast<const quint32 *>(source), seen.width());
}
