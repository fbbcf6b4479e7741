#pragma once

#include "cuemark.h"
#include "markplacement.h"

#include <QPointF>
#include <QRect>

/** The plot values an axis places within reach pixels of a pixel. */
class ValueWindow
{
public:
    ValueWindow(const QCPAxis *axis, double pixel, double reach)
        : low(axis->pixelToCoord(pixel - reach))
        , high(axis->pixelToCoord(pixel + reach))
    {
        if (low > high)
            std::swap(low, high);
    }
    bool holds(double value) const { return value >= low && value <= high; }
    /** Whether the span between a and b, in either order, meets the window. */
    bool meets(double a, double b) const { return qMax(a, b) >= low && qMin(a, b) <= high; }

private:
    double low;
    double high;
};

/** What a point of the plot hits of marks, as the plot's items measure it: the pixel distance
 *  from the point to each part of a mark (a filled box or a label counts as near inside it). */
class MarkHitTest
{
public:
    /** A test of pos (widget pixels) with the selection tolerance, the marks placed by place on
     *  the axes given; boxes and labels are clipped to the cue area. */
    MarkHitTest(const MarkPlacement &place, const QCPAxis *strip_Time, const QCPAxis *strip_Value, const QCPAxis *cue_Time,
                const QCPAxis *cue_Value, const QRect &cue_Area, const QPointF &pos, double tolerance);
    /** Writes the distances from the point to mark's parts to distance, Part_Count in the parts'
     *  order (-1 where the part is clipped away at the point, and for a part that lies well
     *  beyond the tolerance); whether any part was measured. */
    bool measure(const MarkValues &mark, double *distance) const;

private:
    const MarkPlacement &place;
    QPointF pos;
    double tolerance;
    /** What an axis places a pixel more than the tolerance away from pos lies beyond the
     *  tolerance however its distance rounds: a part wholly there is not measured. */
    double beyond;
    ValueWindow cue_Times;
    ValueWindow cue_Values;
    ValueWindow strip_Times;
    ValueWindow strip_Values;
    bool strip_Tie_Reached;
    bool in_Cue_Area;
};
