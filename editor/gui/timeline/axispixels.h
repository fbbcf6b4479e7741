#pragma once

#include <qcustomplot.h>

#include <algorithm>
#include <iterator>

/** axis->coordToPixel(value), worked out here as the plot works it out for a linear axis, with
 *  the axis read once: a replot places every mark in view, and the library calls cost more
 *  than the sum. */
class AxisPixels
{
public:
    explicit AxisPixels(const QCPAxis *axis)
        : axis(axis)
        , linear(axis->scaleType() == QCPAxis::stLinear)
        , reversed(axis->rangeReversed())
        , horizontal(axis->orientation() == Qt::Horizontal)
        , lower(axis->range().lower)
        , upper(axis->range().upper)
        , size(axis->range().size())
        , extent(horizontal ? axis->axisRect()->width() : axis->axisRect()->height())
        , origin(horizontal ? axis->axisRect()->left() : axis->axisRect()->bottom())
        , base(reversed ? upper : lower)
        , sign(reversed == horizontal ? -1 : 1)
    {
    }
    double operator()(double value) const
    {
        if (!linear)
            return axis->coordToPixel(value);
        // The part of the range from its start, over its size, times the extent, counted from the
        // origin: a reversed or a vertical axis counts the other way, which the part's sign gives
        // exactly, without a branch for each value.
        return origin + sign * (value - base) / size * extent;
    }

    /** Whether other gives every value the same pixel, worked out the same way. */
    bool same_As(const AxisPixels &other) const
    {
        double mine[7];
        double theirs[7];
        describe(mine);
        other.describe(theirs);
        return linear && std::equal(std::begin(mine), std::end(mine), std::begin(theirs));
    }

    bool is_Linear() const { return linear; }
    /** Writes the numbers of operator()'s arithmetic for a linear axis to count places of
     *  each of base, size, extent and origin, from at, the extent signed: a sign of one, taken
     *  into a product or a quotient before or after it is rounded, rounds to the same number. */
    void arithmetic(double *base, double *size, double *extent, double *origin, int at, int count) const
    {
        for (int i = at; i < at + count; ++i) {
            base[i] = this->base;
            size[i] = this->size;
            extent[i] = this->sign * this->extent;
            origin[i] = this->origin;
        }
    }

    /** Writes the seven numbers the pixels follow from to out. */
    void describe(double *out) const
    {
        const double numbers[] = {double(linear), double(reversed), double(horizontal), lower, upper, double(extent),
                                  double(origin)};
        std::copy(std::begin(numbers), std::end(numbers), out);
    }

private:
    const QCPAxis *axis;
    bool linear;
    bool reversed;
    bool horizontal;
    double lower;
    double upper;
    double size;
    int extent;
    int origin;
    double base;
    double sign;
};
