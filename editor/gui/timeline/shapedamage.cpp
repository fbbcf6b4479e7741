/*
 * Records which marks of a layer came, moved or left, and turns their bounds into damaged device
 * pixels. ShapeDamage keeps the arrived marks' bounds and the departed marks' pixels with their
 * selection until most_Marks of them are held, then only flags that everything is damaged.
 * pixels() computes the departed marks' bounds with the current placement and builds a
 * DamagedPixels. With few rectangles that keeps their exact union; with more than most_Rectangles
 * it keeps a bitmap of tiles, which meets tests and mostly counts.
 */
#include "shapedamage.h"

#include "seenmarks.h"

DamagedPixels::DamagedPixels(const QSize &device, const std::vector<QRect> &rects)
    : device(QPoint(0, 0), device)
    , tiled(rects.size() > most_Rectangles)
{
    if (!tiled) {
        for (const QRect &rect : rects)
            exact += rect & this->device;
        damaged_Bounds = exact.boundingRect();
        return;
    }
    // Both counts round up, so pixels past the last whole tile still get a tile.
    columns = (device.width() + tile_Width - 1) / tile_Width;
    rows = (device.height() + tile_Height - 1) / tile_Height;
    words_Per_Row = (columns + word_Tiles - 1) / word_Tiles;
    // An empty device gives no words rather than a negative size.
    bits.assign(std::size_t(std::max(0, rows * words_Per_Row)), 0);
    for (const QRect &rect : rects)
        add_Tiles(rect);
}

QRect DamagedPixels::tiles_Of(const QRect &rect) const
{
    const QRect on_Device = rect & device;
    if (on_Device.isEmpty())
        return QRect();
    return QRect(QPoint(on_Device.left() / tile_Width, on_Device.top() / tile_Height),
                 QPoint(on_Device.right() / tile_Width, on_Device.bottom() / tile_Height));
}

void DamagedPixels::add_Tiles(const QRect &rect)
{
    const QRect tiles = tiles_Of(rect);
    if (tiles.isEmpty())
        return;
    // While tiled, damaged_Bounds is in tile units; bounds() turns it back into pixels.
    damaged_Bounds |= tiles;
    for (int row = tiles.top(); row <= tiles.bottom(); ++row)
        for (int column = tiles.left(); column <= tiles.right(); ++column) {
            Word &word = bits[std::size_t(row * words_Per_Row + column / word_Tiles)];
            const Word bit = Word(1) << (column % word_Tiles);
            // Only newly set bits are counted, so overlapping rectangles count each tile once,
            // which mostly relies on.
            damaged_Count += (word & bit) == 0;
            word |= bit;
        }
}

bool DamagedPixels::meets(const QRect &rect) const
{
    if (!tiled)
        return rect.intersects(damaged_Bounds) && exact.intersects(rect);
    // Only the tiles that are both under rect and inside the damaged bounds are scanned; none when
    // either is empty.
    const QRect tiles = tiles_Of(rect) & damaged_Bounds;
    for (int row = tiles.top(); row <= tiles.bottom(); ++row)
        for (int column = tiles.left(); column <= tiles.right(); ++column)
            if (damaged(column, row))
                return true;
    return false;
}

QRect DamagedPixels::bounds() const
{
    if (!tiled || damaged_Bounds.isEmpty())
        return damaged_Bounds;
    // The last tile can hang past the device's edge, so the result is cut back to the device.
    return QRect(damaged_Bounds.left() * tile_Width, damaged_Bounds.top() * tile_Height,
                 damaged_Bounds.width() * tile_Width, damaged_Bounds.height() * tile_Height) & device;
}

bool DamagedPixels::mostly() const
{
    // True when more than half of all tiles are damaged; an untiled damage never counts as mostly.
    return tiled && 2 * damaged_Count > columns * rows;
}

bool ShapeDamage::counted()
{
    // Once set, all stays set until clear(), and both lists stop growing.
    if (!all && left.size() + came.size() >= most_Marks)
        all = true;
    return !all;
}

void ShapeDamage::leave(const MarkPixels &pixels, bool selected)
{
    if (counted())
        left.emplace_back(pixels, selected);
}

void ShapeDamage::add(const QRect &bounds)
{
    if (counted() && !bounds.isEmpty())
        came.push_back(bounds);
}

DamagedPixels ShapeDamage::pixels(const MarkPlacement &place, const QSize &device) const
{
    // Departed marks get their bounds from the placement of this call, not the one in force when
    // they left.
    std::vector<QRect> rects = came;
    for (const auto &[pixels, selected] : left)
        rects.push_back(SeenMarks::cover_Bounds(pixels, selected, place));
    return DamagedPixels(device, rects);
}

void ShapeDamage::clear()
{
    left.clear();
    came.clear();
    all = false;
}
