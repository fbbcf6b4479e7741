#pragma once

#include "markplacement.h"

#include <QRect>
#include <QRegion>
#include <QSize>

#include <utility>
#include <vector>

/** The damaged pixels of a device: the rectangles of a few marks as they are, or, of many,
 *  tiles where any of their pixels is damaged. Tiles are narrow, as the marks of a dense view
 *  stand side by side, most of them a column tall. */
class DamagedPixels
{
public:
    /** The pixels of rects on a device of that size. */
    DamagedPixels(const QSize &device, const std::vector<QRect> &rects);
    /** Whether some pixel of rect is damaged. */
    bool meets(const QRect &rect) const;
    /** Whether more than half of the device is damaged. */
    bool mostly() const;
    /** Holds every damaged pixel. */
    QRect bounds() const;
    /** Hands take the damaged pixels of within as rectangles, none sharing a pixel. */
    template <typename Take> void each_Part(const QRect &within, Take take) const;

private:
    /** Up to this many rectangles are kept as they are. */
    static constexpr std::size_t most_Rectangles = 64;
    static constexpr int tile_Width = 8;
    static constexpr int tile_Height = 32;
    using Word = quint64;
    static constexpr int word_Tiles = 64;
    /** The tiles of the pixels of rect on the device, empty where none. */
    QRect tiles_Of(const QRect &rect) const;
    void add_Tiles(const QRect &rect);
    bool damaged(int column, int row) const
    {
        return bits[std::size_t(row * words_Per_Row + column / word_Tiles)] >> (column % word_Tiles) & 1;
    }

    QRect device;
    bool tiled = false;
    QRegion exact;
    QRect damaged_Bounds;  ///< of every damaged pixel, or tile
    int columns = 0;
    int rows = 0;
    int words_Per_Row = 0;
    int damaged_Count = 0;
    std::vector<Word> bits;
};

template <typename Take> void DamagedPixels::each_Part(const QRect &within, Take take) const
{
    if (!tiled) {
        for (const QRect &part : exact) {
            const QRect shared = part & within;
            if (!shared.isEmpty())
                take(shared);
        }
        return;
    }
    const QRect tiles = tiles_Of(within) & damaged_Bounds;
    for (int row = tiles.top(); row <= tiles.bottom(); ++row) {
        for (int column = tiles.left(); column <= tiles.right();) {
            if (!damaged(column, row)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column <= tiles.right() && damaged(column, row))
                ++column;
            const QRect run(first * tile_Width, row * tile_Height, (column - first) * tile_Width, tile_Height);
            take(run & within & device);
        }
    }
}

/** Where a layer's lines and boxes may differ from the picture of them it kept from its last
 *  paint in one frame: where marks stood that went, moved or changed their look since, and where
 *  marks stand that came, moved or changed. Past some thousands of marks every pixel is taken as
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
    /** The damaged pixels of a device of that size, the marks left placed by place, which must
     *  be of the frame they were placed in. */
    DamagedPixels pixels(const MarkPlacement &place, const QSize &device) const;
    /** Nothing is changed: the picture was painted. */
    void clear();

private:
    /** Beyond this many marks, damage costs more to count than the whole picture to paint. */
    static constexpr std::size_t most_Marks = 4096;
    /** Whether one mark more is counted one by one: false once every pixel is taken as changed. */
    bool counted();

    std::vector<std::pair<MarkPixels, bool>> left;
    std::vector<QRect> came;
    bool all = false;
};
