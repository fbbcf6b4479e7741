#include "shapedamage.h"

#include "seenmarks.h"

bool ShapeDamage::counted(std::size_t held)
{
    if (!all && left.size() + came.size() + held >= most_Marks)
        all = true;
    return !all;
}

void ShapeDamage::leave(const MarkPixels &pixels, bool selected)
{
    if (counted(1))
        left.emplace_back(pixels, selected);
}

void ShapeDamage::add(const QRect &bounds)
{
    if (counted(1) && !bounds.isEmpty())
        came.push_back(bounds);
}

QRegion ShapeDamage::region(const MarkPlacement &place) const
{
    QRegion changed;
    for (const auto &[pixels, selected] : left)
        changed += SeenMarks::cover_Bounds(pixels, selected, place);
    for (const QRect &bounds : came)
        changed += bounds;
    return changed;
}

void ShapeDamage::clear()
{
    left.clear();
    came.clear();
    all = false;
}
