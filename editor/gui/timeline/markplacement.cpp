/*
 * Builds a placement from four axes, caching the pixels of the strip bounds and their pen rows
 * before taking each coordinate's arithmetic. frame() packs the axes' numbers with the device size
 * and clip into a PlacementFrame, and number() turns a run of equal frames into one count.
 */
#include "markplacement.h"

MarkPlacement MarkPlacement::of(const QCPAxis *strip_Time, const QCPAxis *strip_Value, const QCPAxis *cue_Time,
                        const QCPAxis *cue_Value)
{
    MarkPlacement place{AxisPixels(strip_Time), AxisPixels(strip_Value), AxisPixels(cue_Time), AxisPixels(cue_Value)};
    place.strip_Bottom_In_Strip = place.strip_Value(strip_Bottom);
    place.strip_Top_In_Strip = place.strip_Value(strip_Top);
    place.strip_Bottom_In_Cue_Area = place.cue_Value(strip_Bottom);
    place.strip_Bottom_Row_In_Strip = pen_Pixel(place.strip_Bottom_In_Strip);
    place.strip_Top_Row_In_Strip = pen_Pixel(place.strip_Top_In_Strip);
    place.strip_Bottom_Row_In_Cue_Area = pen_Pixel(place.strip_Bottom_In_Cue_Area);
    place.times_Alike = place.strip_Time.same_As(place.cue_Time);
    place.take_Arithmetic();
    return place;
}

PlacementFrame MarkPlacement::frame(const QSize &device, const QRect &clip) const
{
    PlacementFrame now;
    double *number = now.numbers;
    for (const AxisPixels *axis : {&strip_Time, &strip_Value, &cue_Time, &cue_Value}) {
        axis->describe(number);
        // Each axis writes seven numbers, matching the 4 * 7 slots ahead of the six device and
        // clip values.
        number += 7;
    }
    for (const int value : {device.width(), device.height(), clip.left(), clip.top(), clip.width(), clip.height()})
        *number++ = value;
    return now;
}

quint64 PlacementFrame::number() const
{
    // Statics shared by every frame: the count rises only when the numbers differ from the last
    // frame numbered, so all layers get one count.
    static PlacementFrame last{};
    static quint64 count = 0;
    // Alike to the bit, the same numbers place every mark on the same pixels.
    if (count == 0 || std::memcmp(numbers, last.numbers, sizeof numbers) != 0) {
        last = *this;
        ++count;
    }
    return count;
}
