#pragma once

#include "markplacement.h"

#include <QRect>
#include <QRegion>

#include <utility>
#include <vector>

/** Where a layer's lines and boxes may differ from the picture of them it kept from its last
 *  paint in one frame: where marks stood that went, moved or changed their look since, and where
 *  marks stand that came, moved or changed. Past a few dozen marks every pixel is taken as
 *  changed, and the picture is painted whole again. */
class ShapeDamage
{
public:
    /** A mark leaves the pixels it was placed on, selected or not, in the frame entered last. */
    void leave(const MarkPixels &pixels, bool selected);
    /** A mark now stands within bounds. */
    void add(const QRect &bounds);
    /** Every pixel is taken as changed. */
    void take_All() { all = true; }
    /** Whether every pixel is taken as changed. */
    bool whole() const { return all; }
    /** The changed pixels, the marks left placed by place, which must be of the frame they were
     *  placed in. */
    QRegion region(const MarkPlacement &place) const;
    /** Nothing is changed: the picture was painted. */
    void clear();

private:
    /** Beyond this many marks, painting them one by one costs about what the whole picture does. */
    static constexpr std::size_t most_Marks = 64;
    bool counted(std::size_t held);

    std::vector<std::pair<MarkPixels, bool>> left;
    std::vector<QRect> came;
    bool all = false;
};
