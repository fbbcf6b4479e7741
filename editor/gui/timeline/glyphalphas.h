#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRawFont>
#include <QSize>

#include <vector>

/** The alphas of a font's glyphs as the painter draws them in white over clear pixels, kept for
 *  each place a glyph takes within its pixel, so that a run of glyphs is laid over a row of
 *  alphas with the painter's very pixels without the painter: each glyph is drawn by it once per
 *  place. */
class GlyphAlphas
{
public:
    explicit GlyphAlphas(const QRawFont &font);

    /** Lays count glyphs of the font, at positions on the device, over alphas (a byte a pixel,
     *  rows of stride bytes, size pixels) in order, as the painter draws them in white over the
     *  pixels those alphas give, cut to size. */
    void lay(const quint32 *glyphs, const QPointF *positions, int count, uchar *alphas, qsizetype stride,
             const QSize &size);

private:
    /** A glyph drawn at one place: its alphas and where the first lies from the pixel it stands in. */
    struct Drawn {
        QPoint offset;
        QSize size;
        std::vector<uchar> alphas;
    };
    const Drawn &drawn_Of(quint32 glyph, int place);

    QRawFont font;
    /** Glyphs drawn, and where each glyph at each place is among them (one past it; none
     *  where not drawn yet): a font has a bounded number of glyphs, each drawn at a few places. */
    std::vector<Drawn> drawn;
    std::vector<int> known;
    /** Room for drawing one glyph, kept clear between glyphs. */
    QImage room;
};
