#pragma once

#include "cuelabels.h"
#include "seenmarks.h"
#include "shapedamage.h"
#include "shell/chunkedwork.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <qcustomplot.h>

#include <optional>
#include <utility>
#include <vector>

class PixelPainter;

/** What painting a layer works in, kept for its room: the layers of a timeline paint one after the
 *  other in one, so that a layer's first paint of many marks, as after a selection of every cue,
 *  takes memory the other's paints already used. */
struct PaintRoom {
    /** A solid rectangle, or the picture of that place in placed_Labels clipped to rect: small,
     *  for thousands are copied into the bands and read in order. */
    struct Stroke {
        QRect rect;
        QRgb pixel;
        int picture;  ///< -1 for a solid rectangle
    };
    /** A label's picture with its top left at at. The picture is held, shared, for the labels
     *  made later may push it out of the labels' cache. */
    struct PlacedLabel {
        QImage picture;
        QPoint at;
    };
    /** Strokes in drawing order, filed by the bands of rows they reach. */
    struct BandedStrokes {
        std::vector<Stroke> strokes;
        std::vector<int> band_Starts;  ///< where each band's parts start in band_Parts
        std::vector<int> band_Next;    ///< where the next part of each band goes
        std::vector<int> band_Parts;   ///< the places in strokes of each band's strokes, band by band
    };
    BandedStrokes shapes;  ///< the lines and boxes of the last paint
    BandedStrokes texts;   ///< the selected labels' plates and the labels' pictures of the last paint, over every shape
    std::vector<PlacedLabel> placed_Labels;  ///< of the last paint
};

/** How a paint of a layer's marks treats the picture of its lines and boxes it keeps apart from
 *  its labels. */
enum class KeptShapes {
    None,     ///< the lines and boxes are painted straight onto the device
    Whole,    ///< the kept picture is painted whole, then laid under the labels
    Damaged,  ///< the kept picture is painted again where it is damaged alone
};

/** Paints what is seen of a layer's marks: lines and boxes as pixel-aligned fills with the
 *  pixels a one-pixel pen gives them unsmoothed, labels as prepared pictures. Every label lies
 *  over every line and box: the lines and boxes first, then the selected labels' plates, then
 *  the texts, each on a halo of the colour it stands on inside its box (the plate of a selected
 *  one), so that no line meets a letter and no plate hides a text. The lines and boxes may be
 *  kept in a picture of their own, which a paint in the same frame mends where marks changed. */
class LayerPainter
{
public:
    /** A painter whose labels measures and pictures their texts (not owned); the labels'
     *  plates show their boxes' fills over ground, the plot's background. It paints in room
     *  (not owned). */
    LayerPainter(CueLabels *labels, const QColor &ground, PaintRoom &room);
    /** Whether a picture of the lines and boxes can be kept for painter's device. */
    static bool keeps_Shapes_On(const QCPPainter *painter);
    /** Paints the pieces of seen_Marks, then the labels of shown_Labels, in their orders,
     *  boxes and labels cut to clip: straight into the device's pixels where they can be
     *  reached, through painter otherwise. Where kept says, the pieces go into the kept picture
     *  (those in damage alone, which a damaged picture needs: only they are painted there
     *  again), laid whole under the labels; whether the picture is kept. */
    bool paint(QCPPainter *painter, const QRect &clip, const std::vector<SeenMark> &seen_Marks,
               const std::vector<const SeenMark *> &shown_Labels, KeptShapes kept, const DamagedPixels *damage);

private:
    /** The opaque colour mark's label stands on: a selected label's plate, another's box's
     *  fill over the ground. Its text's halo has it. */
    QColor plate_Of(const CueMark *mark);
    /** Paints the seen_Marks straight into the device's pixels, as the painter would, the
     *  pieces through the kept picture where kept says (None where it was not kept after all);
     *  false where they cannot be reached (a scaled or vector device). */
    bool paint_Pixels(QCPPainter *painter, const QRect &clip, const std::vector<SeenMark> &seen_Marks,
                      const std::vector<const SeenMark *> &shown_Labels, KeptShapes &kept, const DamagedPixels *damage);
    using BandedStrokes = PaintRoom::BandedStrokes;
    /** Files banded's strokes by the bands they reach, of that many, and takes them as painted. */
    static void file_In_Bands(BandedStrokes &banded, PixelPainter &pixel_Painter, int bands);
    /** A band's rows of pixels copied from one image into another of its size before its strokes. */
    struct BandCopy {
        const QImage *from;
        const PixelPainter *into;
        QRect pixels;
    };
    /** Paints banded's strokes, filed in that many bands, into pixel_Painter's image, each band
     *  after its copy where there is one: on the helper threads too where apart, which the caller
     *  finishes; all at once otherwise. */
    std::optional<ChunkedWork> paint_In_Bands(const BandedStrokes &banded, const PixelPainter &pixel_Painter,
                                              int bands, bool apart,
                                              const std::optional<BandCopy> &copy = std::nullopt) const;
    /** Paints the strokes of banded in that band of rows into pixel_Painter's image, after the
     *  band's copy where there is one. */
    void paint_Band(const BandedStrokes &banded, const PixelPainter &pixel_Painter, int band,
                    const std::optional<BandCopy> &copy) const;
    /** Paints the seen_Marks through painter, piece by piece. */
    void paint_Pieces(QCPPainter *painter, const QRect &clip, const std::vector<SeenMark> &seen_Marks,
                      const std::vector<const SeenMark *> &shown_Labels);
    /** Paints a part of seen's label, the plate of a selected one or the text on its halo, cut
     *  to clip where it reaches past it. */
    void draw_Label_Part(QCPPainter *painter, const SeenMark &seen, const QRect &clip, bool plate);

    CueLabels *labels;
    QColor ground;
    /** What unselected labels stand on, by their boxes' fills: few kinds of cue, each once. */
    std::vector<std::pair<QRgb, QColor>> plates;
    using Stroke = PaintRoom::Stroke;
    using PlacedLabel = PaintRoom::PlacedLabel;
    PaintRoom &room;
    /** The lines and boxes of the last paint that kept them, over transparent pixels. */
    QImage kept_Shapes;
    /** The pixels of kept_Shapes that may hold some line or box of the picture it keeps: around
     *  them it is clear, or holds what is left of an earlier one. */
    QRect kept_Holds;
};
