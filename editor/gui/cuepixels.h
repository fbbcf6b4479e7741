#pragma once
// Where the timeline's lines and boxes land on the pixels of a device when they are drawn
// unsmoothed, and which pixels the drawings painted later cover: lines and boxes are drawn as
// fills with the very pixels a one-pixel pen gives them, and what is painted over is left out.

#include <QPointF>
#include <QRect>
#include <QSize>

#include <utility>
#include <vector>

/** The pixels a one-pixel pen covers along an axis-parallel line: from the pixel of the one end
 *  to the pixel of the other, both ends included. */
QRect pen_Line_Pixels(const QPointF &from, const QPointF &to);
/** The pixels a two-pixel pen covers along an axis-parallel line. */
QRect wide_Line_Pixels(const QPointF &from, const QPointF &to);
/** The pixels a one-pixel pen draws around box on a device of the given size, as at most four
 *  runs of one row or one column; returns their count. */
int box_Outline_Pixels(const QRectF &box, const QSize &device, QRect runs[4]);
/** The pixels a two-pixel pen draws around box, as four runs. */
void wide_Box_Outline_Pixels(const QRectF &box, QRect runs[4]);
/** The pixels a fill gives box that its outline runs leave to be seen. */
QRect box_Fill_Pixels(const QRectF &box, const QRect runs[4], int count);

/** The rows of each pixel column of a device that drawings cover, opaque. */
class PixelCover
{
public:
    explicit PixelCover(const QSize &device);
    /** Whether every pixel of rect that lies on the device is covered. */
    bool hides(const QRect &rect) const;
    /** rect without the rows at its top and bottom that are covered in each of its columns. */
    QRect trimmed(QRect rect) const;
    /** The pixels of rect are covered from now on. */
    void add(const QRect &rect);

private:
    using Run = std::pair<int, int>;  ///< first and last row
    /** The run of column that holds row, or the column's end. */
    std::vector<Run>::const_iterator run_Over(int column, int row) const;

    const QRect device;
    std::vector<std::vector<Run>> columns;
};
