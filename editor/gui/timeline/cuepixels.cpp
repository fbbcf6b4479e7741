#include "cuepixels.h"

#include <QHash>
#include <QPainter>
#include <QtAlgorithms>
#include <QtGlobal>

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define PIXELS_EIGHT_AT_ONCE
#include <immintrin.h>
#endif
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

/** x's four 8-bit channels times a / 255, rounded as Qt's painter rounds them. */
inline quint32 byte_Mul(quint32 x, quint32 a)
{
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
    return source + byte_Mul(destination, 255 - qAlpha(source));
}

/** A picture's pixel painted over destination: an opaque one replaces it, a clear one leaves it. */
inline quint32 picture_Over(quint32 pixel, quint32 destination)
{
    if (pixel >= 0xff000000u)
        return pixel;
    return pixel ? over(pixel, destination) : destination;
}

#ifdef PIXELS_EIGHT_AT_ONCE
/** Whether the processor blends eight pixels at once: the program is built for any x86-64. */
bool eight_At_Once()
{
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}

/** Eight premultiplied pixels source painted over destination, each channel times its pixel's
 *  inverse alpha (in both 16-bit halves of its lane) as byte_Mul rounds it, in 16-bit lanes. */
__attribute__((target("avx2"))) inline __m256i over_Eight(__m256i source, __m256i inverse_Alpha, __m256i destination)
{
    const __m256i red_Blue = _mm256_set1_epi32(0x00ff00ff);
    const __m256i half = _mm256_set1_epi16(0x80);
    __m256i alpha_Green = _mm256_mullo_epi16(_mm256_srli_epi16(destination, 8), inverse_Alpha);
    __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(destination, red_Blue), inverse_Alpha);
    rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
    alpha_Green = _mm256_add_epi16(_mm256_add_epi16(alpha_Green, _mm256_srli_epi16(alpha_Green, 8)), half);
    return _mm256_add_epi8(source, _mm256_or_si256(_mm256_andnot_si256(red_Blue, alpha_Green), rb));
}

/** Paints pixel over width pixels in each of rows rows, the first at first and each stride
 *  pixels after the one before, eight at a time, the last few of a row through a mask.
 *  See-through box fills are most of what a crowded view blends. */
__attribute__((target("avx2"))) void fill_Over_Eights(quint32 *first, qsizetype stride, int rows, int width, quint32 pixel)
{
    const __m256i colour = _mm256_set1_epi32(int(pixel));
    const __m256i inverse_Alpha = _mm256_set1_epi16(short(255 - qAlpha(pixel)));
    const int whole = width - width % 8;
    const __m256i last_Few = _mm256_cmpgt_epi32(_mm256_set1_epi32(width % 8), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (; rows > 0; --rows, first += stride) {
        for (int x = 0; x < whole; x += 8) {
            auto *at = reinterpret_cast<__m256i *>(first + x);
            _mm256_storeu_si256(at, over_Eight(colour, inverse_Alpha, _mm256_loadu_si256(at)));
        }
        if (whole < width) {
            auto *at = reinterpret_cast<int *>(first + whole);
            _mm256_maskstore_epi32(at, last_Few, over_Eight(colour, inverse_Alpha, _mm256_maskload_epi32(at, last_Few)));
        }
    }
}

/** Paints the first pixels of source over those of row, eight at a time, without a branch on
 *  what each pixel holds (a clear one leaves its pixel, an opaque one replaces it, by the same
 *  arithmetic); returns how many it painted. */
__attribute__((target("avx2"))) int picture_Over_Eights(quint32 *row, const quint32 *source, int width)
{
    const __m256i full = _mm256_set1_epi16(255);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(source + x));
        if (_mm256_testz_si256(pixels, pixels))
            continue;
        const __m256i alpha = _mm256_srli_epi32(pixels, 24);
        const __m256i inverse_Alpha = _mm256_sub_epi16(full, _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16)));
        auto *at = reinterpret_cast<__m256i *>(row + x);
        _mm256_storeu_si256(at, over_Eight(pixels, inverse_Alpha, _mm256_loadu_si256(at)));
    }
    return x;
}
#endif

/** Paints pixel over width pixels in each of rows rows, the first at first and each stride
 *  pixels after the one before. */
void fill_Over(quint32 *first, qsizetype stride, int rows, int width, quint32 pixel)
{
#ifdef PIXELS_EIGHT_AT_ONCE
    if (eight_At_Once()) {
        fill_Over_Eights(first, stride, rows, width, pixel);
        return;
    }
#endif
    for (; rows > 0; --rows, first += stride) {
        int x = 0;
#ifdef __SSE2__
        // Four pixels at once, each channel as a 16-bit lane: the arithmetic of byte_Mul.
        const __m128i colour = _mm_set1_epi32(int(pixel));
        const __m128i alpha = _mm_set1_epi16(short(255 - qAlpha(pixel)));
        const __m128i red_Blue = _mm_set1_epi32(0x00ff00ff);
        const __m128i half = _mm_set1_epi16(0x80);
        for (; x + 4 <= width; x += 4) {
            const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i *>(first + x));
            __m128i alpha_Green = _mm_mullo_epi16(_mm_srli_epi16(destination, 8), alpha);
            __m128i rb = _mm_mullo_epi16(_mm_and_si128(destination, red_Blue), alpha);
            rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
            alpha_Green = _mm_add_epi16(_mm_add_epi16(alpha_Green, _mm_srli_epi16(alpha_Green, 8)), half);
            const __m128i scaled = _mm_or_si128(_mm_andnot_si128(red_Blue, alpha_Green), rb);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(first + x), _mm_add_epi8(colour, scaled));
        }
#endif
        for (; x < width; ++x)
            first[x] = over(pixel, first[x]);
    }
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

PixelCover::PixelCover(const QSize &device)
{
    reset(device);
}

void PixelCover::reset(const QSize &device)
{
    this->device = QRect(QPoint(0, 0), device);
    words_Per_Column = (std::max(device.height(), 0) + word_Bits - 1) / word_Bits;
    bits.assign(std::size_t(std::max(device.width(), 0)) * std::size_t(words_Per_Column), 0);
    runs.assign(std::size_t(std::max(device.width(), 0)), Run());
}

int PixelCover::first_Open_Below(const Word *rows, int row) const
{
    for (; row < device.height(); ++row) {
        const Word open = ~rows[row / word_Bits] >> (row % word_Bits);
        if (open)
            return std::min(row + int(qCountTrailingZeroBits(open)), device.height());
        row |= word_Bits - 1;
    }
    return device.height();
}

int PixelCover::first_Open_Above(const Word *rows, int row) const
{
    for (; row >= 0; --row) {
        const int shift = word_Bits - 1 - row % word_Bits;
        const Word open = ~rows[row / word_Bits] << shift;
        if (open)
            return row - int(qCountLeadingZeroBits(open));
        row &= ~(word_Bits - 1);
    }
    return -1;
}

bool PixelCover::column_Hides(int x, int top, int bottom) const
{
    const Word *rows = column(x);
    const int first = top / word_Bits;
    const int last = bottom / word_Bits;
    for (int word = first; word <= last; ++word) {
        const Word wanted = (word == first ? ~Word(0) << (top % word_Bits) : ~Word(0)) &
                            (word == last ? ~Word(0) >> (word_Bits - 1 - bottom % word_Bits) : ~Word(0));
        if ((rows[word] & wanted) != wanted)
            return false;
    }
    return true;
}

QRect PixelCover::trimmed(QRect rect) const
{
    const QRect seen = pixels_Shared(rect, device);
    if (seen.isEmpty())
        return rect;
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (int x = seen.left(); x <= seen.right(); ++x) {
        const Run &run = runs[std::size_t(x)];
        const bool top_In_Run = run.top <= seen.top() && seen.top() < run.end;
        const bool bottom_In_Run = run.top <= seen.bottom() && seen.bottom() < run.end;
        top = qMin(top, top_In_Run ? first_Open_Below(column(x), run.end) : first_Open_Below(column(x), seen.top()));
        bottom = qMax(bottom, first_Open_Above(column(x), bottom_In_Run ? run.top - 1 : seen.bottom()));
        // A column open at both ends of rect leaves nothing to trim: the columns after it
        // cannot change that, as a wide box's fill or outline, seen in its first column, shows.
        if (top == seen.top() && bottom == seen.bottom())
            break;
    }
    rect.setTop(qMax(rect.top(), top));
    rect.setBottom(qMin(rect.bottom(), bottom));
    return rect;
}

void PixelCover::add(const QRect &rect)
{
    const QRect seen = pixels_Shared(rect, device);
    if (seen.isEmpty())
        return;
    // The words that hold the rows, and the bits of the first and the last, are the same in
    // every column: a wide box's outline row sets one bit a column.
    const int first = seen.top() / word_Bits;
    const int last = seen.bottom() / word_Bits;
    const Word head = ~Word(0) << (seen.top() % word_Bits);
    const Word tail = ~Word(0) >> (word_Bits - 1 - seen.bottom() % word_Bits);
    // The runs are grown by what stands in a column, lines and box sides; a row across many
    // columns, as a wide box's edge, only sets its bits: a run may then stop short of rows
    // covered next to it, which the bits still tell.
    const bool grows_Runs = seen.width() <= seen.height();
    for (int x = seen.left(); x <= seen.right(); ++x) {
        Word *rows = column(x);
        if (first == last) {
            rows[first] |= head & tail;
        } else {
            rows[first] |= head;
            std::fill(rows + first + 1, rows + last, ~Word(0));
            rows[last] |= tail;
        }
        if (grows_Runs)
            widen_Run(x, seen.top(), seen.bottom());
    }
}

void PixelCover::widen_Run(int x, int top, int bottom)
{
    Run &run = runs[std::size_t(x)];
    const bool meets = run.top < run.end && top <= run.end && bottom >= run.top - 1;
    if (run.top < run.end && !meets)
        return;
    const Word *rows = column(x);
    run.top = first_Open_Above(rows, meets ? std::min(top, run.top) : top) + 1;
    run.end = first_Open_Below(rows, meets ? std::max(bottom + 1, run.end) : bottom + 1);
}

PixelPainter::PixelPainter(QImage &image)
{
    if (!paints_On(image))
        return;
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
    const auto found = known.constFind(colour.rgba());
    if (found != known.constEnd())
        return *found;
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QPainter(&probe).fillRect(probe.rect(), colour);
    const QRgb pixel = reinterpret_cast<const QRgb *>(probe.constScanLine(0))[0];
    known.insert(colour.rgba(), pixel);
    return pixel;
}

void PixelPainter::fill_Rows(quint32 *first, const QRect &seen, QRgb pixel)
{
    const qsizetype stride = bytes_Per_Line / qsizetype(sizeof(quint32));
    const int width = seen.width();
    if (qAlpha(pixel) < 255) {
        fill_Over(first, stride, seen.height(), width, pixel);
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

void PixelPainter::draw(const QPoint &at, const QImage &picture, const QRect &clip)
{
    const QRect seen = pixels_Shared(pixels_Shared(QRect(at, picture.size()), clip), bounds);
    if (seen.isEmpty() || !bits || picture.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    touched = pixels_Joined(touched, seen);
    for (int y = seen.top(); y <= seen.bottom(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(bits + y * bytes_Per_Line) + seen.left();
        const auto *source = reinterpret_cast<const quint32 *>(picture.constScanLine(y - at.y())) + (seen.left() - at.x());
        int x = 0;
#ifdef PIXELS_EIGHT_AT_ONCE
        if (eight_At_Once())
            x = picture_Over_Eights(row, source, seen.width());
#endif
#ifdef __SSE2__
        // Most of a label's picture is the clear space around its letters: four clear pixels
        // are passed over at once.
        for (; x + 4 <= seen.width(); x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, _mm_setzero_si128())) == 0xffff)
                continue;
            for (int i = x; i < x + 4; ++i)
                row[i] = picture_Over(source[i], row[i]);
        }
#endif
        for (; x < seen.width(); ++x)
            row[x] = picture_Over(source[x], row[x]);
    }
}
