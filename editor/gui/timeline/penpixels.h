#pragma once
// Where the timeline's lines and boxes land on the pixels of a device when they are drawn
// unsmoothed: lines and boxes are drawn as fills with the very pixels a one-pixel pen (or the
// selected marks' two-pixel pen) and a brush give them.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

/** The pixels a and b share, as a & b gives them, worked out inline: it is asked for every
 *  piece of every mark, and the library call costs more. */
inline QRect pixels_Shared(const QRect &a, const QRect &b)
{
    if (a.isEmpty() || b.isEmpty())
        return QRect();
    const QRect shared(QPoint(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                       QPoint(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
    return shared.isEmpty() ? QRect() : shared;
}

/** Whether outer holds every pixel of inner, as outer.contains(inner) gives it for rectangles
 *  not empty, inline: a dense view asks it for every label. */
inline bool pixels_Hold(const QRect &outer, const QRect &inner)
{
    return outer.left() <= inner.left() && inner.right() <= outer.right() && outer.top() <= inner.top() &&
           inner.bottom() <= outer.bottom();
}

/** The bounding rectangle of a and b, as a | b gives it, inline. */
inline QRect pixels_Joined(const QRect &a, const QRect &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return QRect(QPoint(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                 QPoint(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

/** A pixel coordinate in 26.6 fixed point, as the rasterizer takes it. */
inline int fixed_Point(double pixel)
{
    return int(pixel * 64.);
}

constexpr double pen_Reach = 1 << 24;
/** The pixel a one-pixel pen unsmoothed draws at for a coordinate, the coordinate held first
 *  within a reach far past any device, so that its fixed point never overflows. */
inline int pen_Pixel(double at)
{
    return fixed_Point(std::clamp(at, -pen_Reach, pen_Reach)) >> 6;
}

#ifdef __SSE2__
/** The fixed points of pen_Pixel of two coordinates, in the low half: shifted right by 6, the
 *  pixels. */
inline __m128i pen_Fixed_Points(__m128d at)
{
    // max and min give their second operand where the first is no greater or less, not a number
    // included, as the clamp of pen_Pixel gives the coordinate: both make the same pixels.
    const __m128d held = _mm_min_pd(_mm_set1_pd(pen_Reach), _mm_max_pd(_mm_set1_pd(-pen_Reach), at));
    return _mm_cvttpd_epi32(_mm_mul_pd(held, _mm_set1_pd(64.)));
}

/** pen_Pixel of the four coordinates of first and second, in their order. */
inline __m128i pen_Pixels(__m128d first, __m128d second)
{
    return _mm_srai_epi32(_mm_unpacklo_epi64(pen_Fixed_Points(first), pen_Fixed_Points(second)), 6);
}
#endif

/** pen_Pixel of each of count coordinates, several at once where the processor can. Inline:
 *  a dense view converts every mark's coordinates, a count known where it is called. */
inline void pen_Pixels(const double *at, int *pixels, int count)
{
    int i = 0;
#ifdef __SSE2__
    // Stored four at a time, so that reading them back whole finds them in one store.
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + i), pen_Pixels(_mm_loadu_pd(at + i), _mm_loadu_pd(at + i + 2)));
    for (; i + 2 <= count; i += 2)
        _mm_storel_epi64(reinterpret_cast<__m128i *>(pixels + i), _mm_srai_epi32(pen_Fixed_Points(_mm_loadu_pd(at + i)), 6));
#endif
    for (; i < count; ++i)
        pixels[i] = pen_Pixel(at[i]);
}

/** The pixel a one-pixel pen unsmoothed draws a point at. */
inline QPoint pen_Pixel(const QPointF &point)
{
    return QPoint(pen_Pixel(point.x()), pen_Pixel(point.y()));
}

/** The pixels of the rectangle whose opposite corners are the pixels a and b, both included. */
inline QRect pixels_Spanned(const QPoint &a, const QPoint &b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

/** The pixels a one-pixel pen covers along an axis-parallel line: from the pixel of the one end
 *  to the pixel of the other, both ends included. Inline: a dense view asks it for every line. */
inline QRect pen_Line_Pixels(const QPointF &from, const QPointF &to)
{
    return pixels_Spanned(pen_Pixel(from), pen_Pixel(to));
}

/** The pixels that hold every pixel a one-pixel pen and a brush give a box whose opposite
 *  corners the pen draws at pixels a and b, and no more: those they span, and one more where the
 *  outline, an edge of it shorter than a pixel turning back on itself, closes past a corner: to the
 *  right where the corners share a column or lie a row apart, below where they share a row, lie a
 *  column apart, or share a column and lie a row apart. Boxes whose corners lie two columns and two
 *  rows apart or more end on their corners' pixels. */
inline QRect box_Pixel_Bounds(const QPoint &a, const QPoint &b)
{
    const QRect spanned = pixels_Spanned(a, b);
    const int columns = spanned.width() - 1;
    const int rows = spanned.height() - 1;
    const bool past_Right = columns == 0 || rows == 1;
    const bool past_Bottom = rows == 0 || columns == 1 || (columns == 0 && rows == 1);
    return spanned.adjusted(0, 0, past_Right, past_Bottom);
}

/** The pixels a two-pixel pen covers along an axis-parallel line. Inline: a selection of the
 *  whole show asks it for every line of thousands of marks. */
inline QRect wide_Line_Pixels(const QPointF &from, const QPointF &to)
{
    return QRect(QPoint(qRound(std::min(from.x(), to.x())) - 1, qRound(std::min(from.y(), to.y())) - 1),
                 QPoint(qRound(std::max(from.x(), to.x())), qRound(std::max(from.y(), to.y()))));
}
/** The pixels a one-pixel pen draws around box on a device of the given size, as at most four
 *  runs of one row or one column; returns their count. */
int box_Outline_Pixels(const QRectF &box, const QSize &device, QRect runs[4]);
/** The pixels a two-pixel pen draws around box, as four runs. */
void wide_Box_Outline_Pixels(const QRectF &box, QRect runs[4]);
/** The pixels a fill gives box that its outline runs leave to be seen. */
QRect box_Fill_Pixels(const QRectF &box, const QRect runs[4], int count);
