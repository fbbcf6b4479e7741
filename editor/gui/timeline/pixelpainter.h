#pragma once

#include "penpixels.h"

#include <QColor>
#include <QImage>
#include <QRect>

/** Paints solid colours and pictures straight into the pixels of an image of premultiplied
 *  32-bit pixels, with the arithmetic of Qt's raster painter drawing them over what is there
 *  (source over): the very pixels, without a painter call for each of thousands of pieces. */
class PixelPainter
{
public:
    /** Paints into image, which must be Format_ARGB32_Premultiplied or Format_RGB32 and not
     *  shared; no pixel is painted when it is not. */
    explicit PixelPainter(QImage &image);
    /** Whether image's pixels can be painted by this painter. */
    static bool paints_On(const QImage &image);
    /** The premultiplied pixel that Qt's painter fills colour with. */
    static QRgb fill_Pixel(const QColor &colour);

    /** Fills the pixels of rect that lie on the image with pixel (premultiplied). Inline: a
     *  dense view fills tens of thousands of pieces, most of them an opaque column a band tall,
     *  where a call and its checks cost as much as the pixels. */
    void fill(const QRect &rect, QRgb pixel)
    {
        const QRect seen = pixels_Shared(rect, bounds);
        if (seen.isEmpty() || !bits)
            return;
        touched = pixels_Joined(touched, seen);
        fill_Inside(seen, pixel);
    }
    /** Counts the pixels of rect that lie on the image as painted, for fill_Inside. */
    void take_Painted(const QRect &rect) { touched = pixels_Joined(touched, pixels_Shared(rect, bounds)); }
    /** fill for seen, not empty, on the image and inside what was painted or taken as painted,
     *  on an image this painter paints: the band pieces of a dense view, cut from pieces
     *  taken whole, need none of fill's checks. */
    void fill_Inside(const QRect &seen, QRgb pixel) const
    {
        auto *first = reinterpret_cast<quint32 *>(bits + seen.top() * bytes_Per_Line) + seen.left();
        if (seen.width() == 1 && qAlpha(pixel) == 255) {
            const qsizetype stride = bytes_Per_Line / qsizetype(sizeof(quint32));
            for (int rows = seen.height(); rows > 0; --rows, first += stride)
                *first = pixel;
            return;
        }
        fill_Rows(first, seen, pixel);
    }
    /** Draws picture (premultiplied, one pixel a device pixel) with its top left at at, only
     *  inside clip. */
    void draw(const QPoint &at, const QImage &picture, const QRect &clip);
    /** draw inside what was taken as painted: like fill_Inside, it changes nothing but the
     *  pixels, so that bands of rows apart can be drawn on several threads at once. */
    void draw_Inside(const QPoint &at, const QImage &picture, const QRect &clip) const;
    /** Makes the pixels of seen, on the image, transparent. */
    void clear_Inside(const QRect &seen) const;
    /** Copies the pixels of seen, on the image, from from, an image of its size and format. */
    void copy_Inside(const QImage &from, const QRect &seen) const;
    /** The bounding rectangle of the pixels painted so far. */
    QRect painted() const { return touched; }

private:
    /** The pixels of picture drawn with its top left at at inside clip: none where it cannot be. */
    QRect drawn_Pixels(const QPoint &at, const QImage &picture, const QRect &clip) const;
    /** Fills seen, on the image, whose top left pixel is at first, with pixel. */
    void fill_Rows(quint32 *first, const QRect &seen, QRgb pixel) const;

    uchar *bits = nullptr;
    qsizetype bytes_Per_Line = 0;
    QRect bounds;
    QRect touched;
};
