#pragma once
// The placing of marks on the timeline's axes: a mark's times and values, read from it once,
// land on device pixels through the four axes of the strip and the cue area, read once for all
// the marks of a replot.

#include "axispixels.h"
#include "cuemark.h"
#include "penpixels.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <cstddef>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

/** Where a mark's times and values land on the pixels, each placed once though several
 *  points share it: its tie in both areas, its box in the cue area, its span bar and end
 *  mark in the strip, its label's centre in the cue area. */
struct MarkCoordinates {
    double time_In_Cue_Area, time_In_Strip, end_In_Strip;
    double left, end, top, bottom;
    double bar, end_From, end_To;
    double label_X, label_Y;
};

/** The pixels a one-pixel pen draws a mark's coordinates at, in the order of MarkCoordinates'
 *  members, and its label's top left: what the walk tests against the covers. */
struct MarkPixels {
    int time_In_Cue_Area, time_In_Strip, end_In_Strip;
    int left, end, top, bottom;
    int bar, end_From, end_To;
    QPoint label;
};

/** What placing reads of a mark: its times, its values, its label's size and its selection. */
struct MarkValues {
    double left, time, end, top, bottom, bar, end_From, end_To;
    QSize text_Size;
    bool selected;

    double label_Key() const { return label_Key_Of(*this); }
    double label_Value() const { return label_Value_Of(*this); }
};

/** What placing reads of mark. */
inline MarkValues values_Of(const CueMark &mark)
{
    return {mark.left, mark.time,   mark.end,      mark.top,       mark.bottom,
            mark.bar,  mark.end_From, mark.end_To, mark.text_Size, mark.selected};
}

/** The pixel rectangle of a label of that size about centre. */
inline QRectF label_Rect(const QSize &size, const QPointF &centre)
{
    return QRectF(QPointF(centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0).toPoint(), size);
}

/** The axes, the device and the clip a replot places the marks in: while they stay, the
 *  marks that stay land on the same pixels. */
struct PlacementFrame {
    double numbers[4 * 7 + 6];
    /** The number of this frame. Frames are numbered in the order layers enter them, one number
     *  while the frame stays, for all layers alike: a mark placed in a frame on one layer keeps
     *  its pixels on another painted in it. */
    quint64 number() const;
};

/** The four axes that place the marks, read once for all the marks of a replot. */
struct MarkPlacement {
    /** The strip values line2 reaches and line1 and line2 start at. */
    static constexpr double strip_Top = 500;
    static constexpr double strip_Bottom = -220;

    /** The placement of the axes as they stand. */
    static MarkPlacement of(const QCPAxis *strip_Time, const QCPAxis *strip_Value, const QCPAxis *cue_Time,
                        const QCPAxis *cue_Value);
    /** The frame of these axes on a device of that size, clipped to clip. */
    PlacementFrame frame(const QSize &device, const QRect &clip) const;

    AxisPixels strip_Time;
    AxisPixels strip_Value;
    AxisPixels cue_Time;
    AxisPixels cue_Value;
    QPointF cue(double key, double value) const { return QPointF(cue_Time(key), cue_Value(value)); }
    QPointF strip(double key, double value) const { return QPointF(strip_Time(key), strip_Value(value)); }
    /** Where every mark's tie lines start and end, placed once, and their pen's rows. */
    double strip_Bottom_In_Strip = 0;
    double strip_Top_In_Strip = 0;
    double strip_Bottom_In_Cue_Area = 0;
    int strip_Bottom_Row_In_Strip = 0;
    int strip_Top_Row_In_Strip = 0;
    int strip_Bottom_Row_In_Cue_Area = 0;
    /** The strip and the cue area place times alike, as they stand one over the other. */
    bool times_Alike = false;
    /** Every axis is linear: a mark's coordinates are placed side by side, in the order of
     *  MarkCoordinates' members, each with its axis's arithmetic, several at once. */
    bool all_Linear = false;
    static constexpr int coordinate_Count = sizeof(MarkCoordinates) / sizeof(double);
    double base[coordinate_Count]{}, size[coordinate_Count]{}, extent[coordinate_Count]{}, origin[coordinate_Count]{};
    void take_Arithmetic();
    // Inline in the walk over every mark in view: a call and coordinates passed through memory cost
    // as much as the arithmetic.
    Q_ALWAYS_INLINE MarkCoordinates coordinates_Of(const MarkValues &mark) const;
    Q_ALWAYS_INLINE static MarkPixels pixels_Of(const MarkCoordinates &at, const QSize &text_Size);
    /** pixels_Of(coordinates_Of(mark), mark.text_Size), the numbers placed two at a time where every
     *  axis is linear. */
    Q_ALWAYS_INLINE MarkPixels pixels_Of(const MarkValues &mark) const;
};

inline void MarkPlacement::take_Arithmetic()
{
    all_Linear = strip_Time.is_Linear() && strip_Value.is_Linear() && cue_Time.is_Linear() && cue_Value.is_Linear();
    int at = 0;
    for (const auto &[axis, count] : {std::make_pair(&cue_Time, 1), std::make_pair(&strip_Time, 2),
                                      std::make_pair(&cue_Time, 2), std::make_pair(&cue_Value, 2),
                                      std::make_pair(&strip_Value, 3), std::make_pair(&cue_Time, 1),
                                      std::make_pair(&cue_Value, 1)}) {
        axis->arithmetic(base, size, extent, origin, at, count);
        at += count;
    }
}

inline MarkCoordinates MarkPlacement::coordinates_Of(const MarkValues &mark) const
{
    if (all_Linear) {
        static_assert(sizeof(MarkCoordinates) == coordinate_Count * sizeof(double), "coordinates hold their numbers alone");
        const double values[coordinate_Count] = {mark.time,     mark.time,   mark.end,
                                             mark.left,     mark.end,    mark.top,
                                             mark.bottom,   mark.bar,    mark.end_From,
                                             mark.end_To,   mark.label_Key(), mark.label_Value()};
        double placed[coordinate_Count];
        for (int i = 0; i < coordinate_Count; ++i)
            placed[i] = origin[i] + (values[i] - base[i]) / size[i] * extent[i];
        MarkCoordinates coordinates;
        std::memcpy(&coordinates, placed, sizeof coordinates);
        return coordinates;
    }
    const double time = cue_Time(mark.time);
    const double end = cue_Time(mark.end);
    return {time,
            times_Alike ? time : strip_Time(mark.time),
            times_Alike ? end : strip_Time(mark.end),
            cue_Time(mark.left),
            end,
            cue_Value(mark.top),
            cue_Value(mark.bottom),
            strip_Value(mark.bar),
            strip_Value(mark.end_From),
            strip_Value(mark.end_To),
            cue_Time(mark.label_Key()),
            cue_Value(mark.label_Value())};
}

inline MarkPixels MarkPlacement::pixels_Of(const MarkCoordinates &at, const QSize &text_Size)
{
    // The pen's numbers lead both structs in the same order: converted side by side.
    constexpr int pen_Numbers = offsetof(MarkPixels, label) / sizeof(int);
    static_assert(offsetof(MarkCoordinates, label_X) == pen_Numbers * sizeof(double), "the pen's numbers come first");
    double pen_At[pen_Numbers];
    std::memcpy(pen_At, &at, sizeof pen_At);
    int pen[pen_Numbers];
    pen_Pixels(pen_At, pen, pen_Numbers);
    MarkPixels pixels;
    std::memcpy(static_cast<void *>(&pixels), pen, sizeof pen);
    pixels.label = label_Rect(text_Size, QPointF(at.label_X, at.label_Y)).topLeft().toPoint();
    return pixels;
}

inline MarkPixels MarkPlacement::pixels_Of(const MarkValues &mark) const
{
#ifdef __SSE2__
    if (all_Linear) {
        // The pairs of a mark's coordinates in the order of their members, each placed with its axes'
        // arithmetic, in the order of coordinates_Of's.
        const auto placed = [this](int at, __m128d values) {
            const __m128d part = _mm_div_pd(_mm_sub_pd(values, _mm_loadu_pd(base + at)), _mm_loadu_pd(size + at));
            return _mm_add_pd(_mm_loadu_pd(origin + at), _mm_mul_pd(part, _mm_loadu_pd(extent + at)));
        };
        MarkPixels pixels;
        static_assert(offsetof(MarkPixels, time_In_Cue_Area) == 0 && offsetof(MarkPixels, label) == 10 * sizeof(int),
                      "a mark's pen pixels lead its pixels, in the order of its coordinates");
        auto *pen = reinterpret_cast<int *>(&pixels);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pen),
                         pen_Pixels(placed(0, _mm_set1_pd(mark.time)), placed(2, _mm_setr_pd(mark.end, mark.left))));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pen + 4),
                         pen_Pixels(placed(4, _mm_setr_pd(mark.end, mark.top)), placed(6, _mm_setr_pd(mark.bottom, mark.bar))));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(pen + 8),
                         _mm_srai_epi32(pen_Fixed_Points(placed(8, _mm_setr_pd(mark.end_From, mark.end_To))), 6));
        // Halved by a multiplication, as exact as the division.
        const __m128d centre = placed(10, _mm_mul_pd(_mm_add_pd(_mm_setr_pd(mark.left, mark.top), _mm_setr_pd(mark.end, mark.bottom)),
                                                     _mm_set1_pd(0.5)));
        double label_At[2];
        _mm_storeu_pd(label_At, centre);
        pixels.label = label_Rect(mark.text_Size, QPointF(label_At[0], label_At[1])).topLeft().toPoint();
        return pixels;
    }
#endif
    return pixels_Of(coordinates_Of(mark), mark.text_Size);
}
