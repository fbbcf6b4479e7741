/*
 * Files rectangles under the 32-pixel tiles they reach, so that a look-up tests only the
 * rectangles sharing its tiles. add queues rectangles in pending; the next meets calls file, which
 * rebuilds filed as one array grouped tile after tile, and tile_Starts as each tile's offset into
 * it plus a final total. A rectangle reaching several tiles is stored once under each. reset sizes
 * the grid and empties it, and comes before any add.
 */
#include "tiledrects.h"

#include <algorithm>
#include <numeric>

void TiledRects::reset(const QSize &device)
{
    // Rounded up, and at least one tile even on an empty device: a width of 100 gives (100 + 31) /
    // 32 = 4 columns.
    columns = std::max((device.width() + tile_Size - 1) / tile_Size, 1);
    rows = std::max((device.height() + tile_Size - 1) / tile_Size, 1);
    pending.clear();
    filed.clear();
    tile_Starts.assign(std::size_t(columns) * std::size_t(rows) + 1, 0);
}

TiledRects::Span TiledRects::span_Of(const QRect &rect) const
{
    // Negative coordinates go to tile 0 and those past the edge to the last tile, so every span
    // stays inside the grid.
    const auto column = [this](int x) { return x < 0 ? 0 : std::min(x / tile_Size, columns - 1); };
    const auto row = [this](int y) { return y < 0 ? 0 : std::min(y / tile_Size, rows - 1); };
    return {column(rect.left()), row(rect.top()), column(rect.right()), row(rect.bottom())};
}

void TiledRects::file()
{
    // Counted by tile, then written tile after tile, so that each tile's rectangles lie together.
    std::vector<int> counts(tile_Starts.size(), 0);
    // counts is shifted by one so that partial_sum turns it straight into start offsets, with
    // counts[0] staying 0.
    for (std::size_t tile = 0; tile + 1 < tile_Starts.size(); ++tile)
        counts[tile + 1] = tile_Starts[tile + 1] - tile_Starts[tile];
    for (const QRect &rect : pending) {
        const Span span = span_Of(rect);
        for (int row = span.top; row <= span.bottom; ++row)
            for (int column = span.left; column <= span.right; ++column)
                ++counts[std::size_t(row * columns + column) + 1];
    }
    std::vector<int> starts(counts.size(), 0);
    std::partial_sum(counts.begin(), counts.end(), starts.begin());
    std::vector<QRect> refiled(std::size_t(starts.back()));
    // A write cursor for each tile: old rectangles are copied first, then pending ones, keeping
    // each tile's group contiguous.
    std::vector<int> next(starts.begin(), starts.end() - 1);
    for (std::size_t tile = 0; tile + 1 < tile_Starts.size(); ++tile)
        for (int at = tile_Starts[tile]; at < tile_Starts[tile + 1]; ++at)
            refiled[std::size_t(next[tile]++)] = filed[std::size_t(at)];
    for (const QRect &rect : pending) {
        const Span span = span_Of(rect);
        for (int row = span.top; row <= span.bottom; ++row)
            for (int column = span.left; column <= span.right; ++column)
                refiled[std::size_t(next[std::size_t(row * columns + column)]++)] = rect;
    }
    filed.swap(refiled);
    tile_Starts.swap(starts);
    pending.clear();
}

bool TiledRects::meets(const QRect &rect)
{
    // Filing happens only when looking up, so many adds in a row cost one rebuild.
    if (!pending.empty())
        file();
    if (rect.isEmpty())
        return false;
    const Span span = span_Of(rect);
    for (int row = span.top; row <= span.bottom; ++row) {
        for (int column = span.left; column <= span.right; ++column) {
            const std::size_t tile = std::size_t(row * columns + column);
            for (int at = tile_Starts[tile]; at < tile_Starts[tile + 1]; ++at)
                if (filed[std::size_t(at)].intersects(rect))
                    return true;
        }
    }
    return false;
}
