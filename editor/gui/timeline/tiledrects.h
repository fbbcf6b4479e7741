#pragma once

#include <QRect>
#include <QSize>

#include <vector>

/** Rectangles filed by the square tiles of a device they reach (those past the device's edges by
 *  the edge tiles), so that whether a rectangle meets any of them is told by those that share its
 *  tiles alone. */
class TiledRects
{
public:
    /** No rectangle filed on a device of that size, in the room already taken. */
    void reset(const QSize &device);
    /** Files rect; an empty one meets nothing. */
    void add(const QRect &rect)
    {
        if (!rect.isEmpty())
            pending.push_back(rect);
    }
    /** Whether rect shares a pixel with a filed rectangle, on the device or past it. */
    bool meets(const QRect &rect);

private:
    static constexpr int tile_Size = 32;
    /** Files the rectangles added since the last look-up by their tiles. */
    void file();
    /** The tiles a rectangle reaches, as first and last column and row, past the edges the edge
     *  tiles: two rectangles that meet anywhere share the tile of a pixel they share, or of the
     *  edge nearest it. */
    struct Span {
        int left, top, right, bottom;
    };
    Span span_Of(const QRect &rect) const;

    int columns = 0;
    int rows = 0;
    std::vector<QRect> pending;  ///< added, not yet filed
    std::vector<QRect> filed;    ///< by tile, tile after tile
    std::vector<int> tile_Starts;  ///< where each tile's rectangles start in filed
};
