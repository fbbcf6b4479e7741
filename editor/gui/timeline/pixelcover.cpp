#include "pixelcover.h"

#include "penpixels.h"

#include <QtAlgorithms>

#include <climits>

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
