#pragma once

#include "penpixels.h"

#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <vector>

/** The labels kept so far on a device, as the pixels they take, so that a label is tested
 *  against the pixels under it only. Labels stand on whole pixels. */
class LabelCover
{
public:
    /** No label is kept on a device of that size, in the room already taken. */
    void reset(const QSize &device);
    /** Whether label shares no area with a label kept before; it is kept then. */
    bool keep(const QRect &label)
    {
        // Under a dense view's kept labels most labels meet one across their middle row: read
        // first, inline, as tens of thousands of labels are tested on a replot.
        const int middle = (label.top() + label.bottom()) / 2;
        if (!label.isEmpty() && pixels_Hold(area, label) && taken(QRect(label.left(), middle, label.width(), 1)))
            return false;
        return keep_Clear(label);
    }

    /** Asks for the pixels keep(label) reads first, ahead of it. */
    void read_Ahead(const QRect &label) const
    {
        const int middle = (label.top() + label.bottom()) / 2;
        if (!label.isEmpty() && pixels_Hold(area, label))
            __builtin_prefetch(&bits[std::size_t(middle - area.top()) * std::size_t(words_Per_Row) +
                                     std::size_t((label.left() - area.left()) / word_Bits)]);
    }

private:
    using Word = quint64;
    static constexpr int word_Bits = 64;
    /** keep() for a label not found taken across its middle row. */
    bool keep_Clear(const QRect &label);
    /** Whether a kept label takes any pixel of pixels, which lie in the area. */
    bool taken(const QRect &pixels)
    {
        return each_Word(pixels, [this](std::size_t word, Word mask) { return (bits[word] & mask) != 0; });
    }
    /** Calls visit(word, mask) for the words of each row of pixels and the bits of pixels in it,
     *  until visit returns true; whether it did. */
    template <typename Visit> bool each_Word(const QRect &pixels, Visit visit)
    {
        const QRect inside = pixels.translated(-area.topLeft());
        // Counted from the area's top left, no place is negative: divided as unsigned, by shifts.
        const unsigned left = unsigned(inside.left());
        const unsigned right = unsigned(inside.right());
        const unsigned first = left / word_Bits;
        const unsigned last = right / word_Bits;
        const Word head = ~Word(0) << (left % word_Bits);
        const Word tail = ~Word(0) >> (word_Bits - 1 - right % word_Bits);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const std::size_t row = std::size_t(y) * std::size_t(words_Per_Row);
            for (unsigned word = first; word <= last; ++word)
                if (visit(row + std::size_t(word), (word == first ? head : ~Word(0)) & (word == last ? tail : ~Word(0))))
                    return true;
        }
        return false;
    }

    /** How far past the device the pixels of labels are held. */
    static constexpr int margin = 256;
    QRect area;                        ///< the device and its margin
    int words_Per_Row = 0;
    std::vector<Word> bits;            ///< row by row, a bit a pixel of the area
    std::vector<QRect> reaching_Out;   ///< the kept labels that reach past the area
};
