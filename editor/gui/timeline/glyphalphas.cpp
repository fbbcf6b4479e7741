#include "glyphalphas.h"

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>

namespace {

/** A position as the painter takes it: in 64ths of a pixel, the rest cut off. */
int in_64ths(qreal position)
{
    return int(position * 64);
}

/** The painter draws a glyph at one of four places across its pixel, by the quarter its
 *  position falls in, and apart from them at the device's left edge itself; it puts a glyph on
 *  whole rows by the half of a row its position falls in. A place is numbered from both. */
int place_Of(int x, int y)
{
    const int across = x == 0 ? 4 : (x & 63) >> 4;
    return across * 2 + ((y & 63) >> 5);
}
constexpr int place_Count = 10;

/** Where a glyph of place is drawn from the top left of its pixel, in 64ths: just past the start
 *  of its quarter and half, or at the left edge itself. */
QPointF position_In_Pixel(int place)
{
    const int across = place / 2;
    return QPointF(across == 4 ? 0 : (across * 16 + 1) / 64.0, ((place % 2) * 32 + 1) / 64.0);
}

/** Where glyphs are drawn in the room: far enough from its edges for any glyph of a label font,
 *  but at the left edge itself for that place. */
constexpr int room_Side = 96;
constexpr int room_Left = 32;
constexpr int room_Baseline = 64;

/** The painter's white over a pixel of alpha at cover, as its raster arithmetic blends. */
inline uchar white_Over(uchar alpha, uchar cover)
{
    const uint blend = 255u * cover + uint(alpha) * (255u - cover);
    return uchar((blend + (blend >> 8) + 0x80) >> 8);
}

} // namespace

GlyphAlphas::GlyphAlphas(const QRawFont &font)
    : font(font)
    , room(room_Side, room_Side, QImage::Format_ARGB32_Premultiplied)
{
    room.fill(0);
}

const GlyphAlphas::Drawn &GlyphAlphas::drawn_Of(quint32 glyph, int place)
{
    const std::size_t key = std::size_t(glyph) * place_Count + std::size_t(place);
    if (key >= known.size())
        known.resize(key + 1, 0);
    if (known[key] != 0)
        return drawn[known[key] - 1];
    const bool at_Edge = place / 2 == 4;
    const QPoint pixel(at_Edge ? 0 : room_Left, room_Baseline);
    const QPointF at = QPointF(pixel) + position_In_Pixel(place);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    run.setPositions({at});
    {
        QPainter painter(&room);
        painter.setPen(Qt::white);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    // Its alphas are read about its bounds, then cleared for the next glyph.
    const QRect read = font.boundingRect(glyph).translated(at).toAlignedRect().adjusted(-2, -2, 2, 2) & room.rect();
    QRect inked;
    for (int y = read.top(); y <= read.bottom(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(room.constScanLine(y));
        for (int x = read.left(); x <= read.right(); ++x)
            if (row[x] != 0)
                inked |= QRect(x, y, 1, 1);
    }
    drawn.emplace_back();
    known[key] = int(drawn.size());
    Drawn &kept = drawn.back();
    kept.offset = inked.topLeft() - pixel;
    kept.size = inked.size();
    kept.alphas.resize(std::size_t(inked.width()) * std::size_t(std::max(0, inked.height())));
    for (int y = 0; y < inked.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(room.scanLine(inked.top() + y)) + inked.left();
        for (int x = 0; x < inked.width(); ++x)
            kept.alphas[std::size_t(y) * std::size_t(inked.width()) + std::size_t(x)] = uchar(row[x] >> 24);
        std::fill_n(row, inked.width(), 0u);
    }
    return kept;
}

void GlyphAlphas::lay(const quint32 *glyphs, const QPointF *positions, int count, uchar *alphas, qsizetype stride,
                      const QSize &size)
{
    for (int i = 0; i < count; ++i) {
        const int x = in_64ths(positions[i].x());
        const int y = in_64ths(positions[i].y());
        const Drawn &glyph = drawn_Of(glyphs[i], place_Of(x, y));
        // Cut to the size, as the painter cuts to its clip.
        const int left = (x >> 6) + glyph.offset.x();
        const int top = (y >> 6) + glyph.offset.y();
        const int from_Column = std::max(0, -left);
        const int to_Column = std::min(glyph.size.width(), size.width() - left);
        const int from_Row = std::max(0, -top);
        const int to_Row = std::min(glyph.size.height(), size.height() - top);
        for (int row = from_Row; row < to_Row; ++row) {
            uchar *into = alphas + (top + row) * stride + left;
            const uchar *from = glyph.alphas.data() + std::size_t(row) * std::size_t(glyph.size.width());
            for (int column = from_Column; column < to_Column; ++column)
                into[column] = white_Over(into[column], from[column]);
        }
    }
}
