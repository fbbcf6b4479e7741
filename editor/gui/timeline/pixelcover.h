#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <algorithm>
#include <vector>

/** The rows of each pixel column of a device that drawings cover, opaque: a bit a pixel. */
class PixelCover
{
public:
    explicit PixelCover(const QSize &device = QSize());
    /** Nothing is covered on a device of that size, in the room already taken where it fits. */
    void reset(const QSize &device);
    /** Whether every pixel of rect that lies on the device is covered. */
    bool hides(const QRect &rect) const
    {
        // Columns inside their covered run, as most under a dense view's later marks are, are
        // found at once; the bits are read only for the others.
        const int top = std::max(rect.top(), 0);
        const int bottom = std::min(rect.bottom(), device.height() - 1);
        if (top > bottom)
            return true;
        for (int x = std::max(rect.left(), 0), right = std::min(rect.right(), device.width() - 1); x <= right; ++x) {
            const Run &run = runs[std::size_t(x)];
            if (!(run.top <= top && bottom < run.end) && !column_Hides(x, top, bottom))
                return false;
        }
        return true;
    }
    /** rect without the rows at its top and bottom that are covered in each of its columns. */
    QRect trimmed(QRect rect) const;
    /** The pixels of rect are covered from now on. */
    void add(const QRect &rect);

private:
    using Word = quint64;
    static constexpr int word_Bits = 64;
    const Word *column(int x) const { return bits.data() + std::size_t(x) * words_Per_Column; }
    Word *column(int x) { return bits.data() + std::size_t(x) * words_Per_Column; }
    /** Whether rows top to bottom of column x, on the device, are covered. */
    bool column_Hides(int x, int top, int bottom) const;
    /** The first row from row downwards that is not covered (the device's height if none is). */
    int first_Open_Below(const Word *rows, int row) const;
    /** The first row from row upwards that is not covered (-1 if none is). */
    int first_Open_Above(const Word *rows, int row) const;

    /** Rows [top, end) of a column, all covered: the long lines that cover most of a column
     *  are found there at once. Grown by what stands in the column; rows covered next to it
     *  by a row across many columns stay outside it. */
    struct Run {
        int top = 0;
        int end = 0;
    };
    /** Joins rows [top, bottom], just covered in column x, to the column's run where they meet it. */
    void widen_Run(int x, int top, int bottom);

    QRect device;
    int words_Per_Column = 0;
    std::vector<Word> bits;
    std::vector<Run> runs;  ///< one a column
};
