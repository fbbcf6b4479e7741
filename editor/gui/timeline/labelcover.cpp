#include "labelcover.h"

#include <algorithm>

void LabelCover::reset(const QSize &device)
{
    // Labels of marks near the edges reach past the device, some way.
    area = QRect(QPoint(0, 0), device.expandedTo(QSize(0, 0))).adjusted(-margin, -margin, margin, margin);
    words_Per_Row = (area.width() + word_Bits - 1) / word_Bits;
    bits.assign(std::size_t(area.height()) * std::size_t(words_Per_Row), 0);
    reaching_Out.clear();
}

bool LabelCover::keep_Clear(const QRect &label)
{
    if (label.isEmpty())
        return true;
    // Two labels share area where they share a pixel: in the area that pixel is taken, outside
    // it both labels reach out. A label inside the area is found by its pixels alone.
    const QRect in_Area = pixels_Shared(label, area);
    // Labels of a show stand about as tall as each other: one that meets this one off its middle
    // row mostly reaches across its top or bottom row, read before the rows between.
    if (!in_Area.isEmpty() && (taken(QRect(in_Area.left(), in_Area.top(), in_Area.width(), 1)) ||
                               taken(QRect(in_Area.left(), in_Area.bottom(), in_Area.width(), 1)) || taken(in_Area)))
        return false;
    if (in_Area != label &&
        std::any_of(reaching_Out.begin(), reaching_Out.end(), [&label](const QRect &other) { return other.intersects(label); }))
        return false;
    if (!in_Area.isEmpty())
        each_Word(in_Area, [this](std::size_t word, Word mask) {
            bits[word] |= mask;
            return false;
        });
    if (in_Area != label)
        reaching_Out.push_back(label);
    return true;
}
