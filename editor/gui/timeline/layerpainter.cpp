#include "layerpainter.h"

#include "pixelpainter.h"
#include "shell/widevectors.h"

#include <QRegion>
#include <QVarLengthArray>
#include <algorithm>
#include <numeric>

namespace {

const QColor selected_Colour(Qt::blue);
// A selected cue's label stands on a dark blue plate: no text colour reads at 4.5:1 both on the
// cue area and on the lightest boxes, white on the plate reads on all of them.
const QColor selected_Label_Plate(0, 0, 160);
const QColor label_Colour(Qt::white);
/** Rows painted together: a band of a wide image stays in the cache. */
constexpr int band_Rows = 32;
/** How many seen marks ahead of the strokes made their marks' colours are asked for. */
constexpr std::size_t read_Ahead = 8;
/** Below this many strokes, waking the helper threads costs about what they save. */
constexpr std::size_t strokes_Painted_Apart_From = 1000;
/** Below this many lines and boxes a picture of them is not kept. */
constexpr std::size_t shapes_Kept_From = 1000;
/** Below this many pixels copied under the texts, waking the helpers costs about what they save. */
constexpr qint64 pixels_Copied_Apart_From = 256 * 1024;

} // namespace

LayerPainter::LayerPainter(CueLabels *labels, const QColor &ground, PaintRoom &room)
    : labels(labels)
    , ground(ground)
    , room(room)
{
}

bool LayerPainter::keeps_Shapes_On(const QCPPainter *painter)
{
    // Painted in place, over transparent pixels, as the kept picture is.
    QPaintDevice *device = painter->device();
    if (!painter->deviceTransform().isIdentity() || device->devType() != QInternal::Image)
        return false;
    const QImage &image = *static_cast<QImage *>(device);
    return image.format() == QImage::Format_ARGB32_Premultiplied && PixelPainter::paints_On(image);
}

bool LayerPainter::paint(QCPPainter *painter, const QRect &clip, const std::vector<SeenMark> &seen_Marks,
                         const std::vector<const SeenMark *> &shown_Labels, KeptShapes kept, const DamagedPixels *damage)
{
    if (!keeps_Shapes_On(painter))
        kept = KeptShapes::None;
    if (paint_Pixels(painter, clip, seen_Marks, shown_Labels, kept, damage))
        return kept != KeptShapes::None;
    paint_Pieces(painter, clip, seen_Marks, shown_Labels);
    return false;
}

QColor LayerPainter::plate_Of(const CueMark *mark)
{
    if (mark->selected)
        return selected_Label_Plate;
    const QRgb fill = mark->fill.rgba();
    for (const auto &known : plates)
        if (known.first == fill)
            return known.second;
    // The box's fill over the ground, blended as the painter blends it: what the label stands
    // on inside its box with nothing else there.
    QImage blended(1, 1, QImage::Format_ARGB32_Premultiplied);
    blended.fill(ground);
    QPainter(&blended).fillRect(blended.rect(), mark->fill);
    plates.emplace_back(fill, QColor(blended.pixel(0, 0)));
    return plates.back().second;
}

void LayerPainter::paint_Pieces(QCPPainter *painter, const QRect &clip, const std::vector<SeenMark> &seen_Marks,
                                const std::vector<const SeenMark *> &shown_Labels)
{
    for (const SeenMark &seen : seen_Marks) {
        const CueMark *mark = seen.mark;
        const QColor &line_Colour = mark->selected ? selected_Colour : mark->colour;
        for (int piece = 0; piece < SeenMark::Piece_Count; ++piece)
            if (!seen.pieces[piece].isEmpty())
                painter->fillRect(seen.pieces[piece], piece == SeenMark::Fill ? mark->fill : line_Colour);
    }
    for (const bool plate : {true, false})
        for (const SeenMark *seen : shown_Labels)
            draw_Label_Part(painter, *seen, clip, plate);
}

bool LayerPainter::paint_Pixels(QCPPainter *painter, const QRect &clip, const std::vector<SeenMark> &seen_Marks,
                                const std::vector<const SeenMark *> &shown_Labels, KeptShapes &kept,
                                const DamagedPixels *damage)
{
    if (!painter->deviceTransform().isIdentity())
        return false;
    // An image is painted in place; a pixmap through a copy of its pixels, put back at once.
    QPaintDevice *device = painter->device();
    QImage copy;
    QImage *pixels = nullptr;
    if (device->devType() == QInternal::Image) {
        pixels = static_cast<QImage *>(device);
    } else if (device->devType() == QInternal::Pixmap) {
        copy = static_cast<QPixmap *>(device)->toImage();
        copy.detach();
        pixels = &copy;
    }
    if (!pixels || !PixelPainter::paints_On(*pixels))
        return false;

    PixelPainter pixel_Painter(*pixels);
    if (kept != KeptShapes::None && kept_Shapes.size() != pixels->size()) {
        kept_Shapes = QImage(pixels->size(), QImage::Format_ARGB32_Premultiplied);
        kept_Shapes.fill(Qt::transparent);
        kept_Holds = QRect();
        kept = KeptShapes::Whole;
    }
    PixelPainter kept_Painter(kept_Shapes);
    // A whole picture is painted on the device and kept from it; a damaged one is mended apart.
    const bool damaged_Only = kept == KeptShapes::Damaged;
    PixelPainter &shape_Painter = damaged_Only ? kept_Painter : pixel_Painter;
    // The few colours of a show, each asked of the painter once.
    QVarLengthArray<QPair<QRgb, QRgb>, 8> known;
    const auto pixel_Of = [&known](const QColor &colour) {
        const QRgb rgba = colour.rgba();
        for (const auto &pair : known)
            if (pair.first == rgba)
                return pair.second;
        known.append({rgba, PixelPainter::fill_Pixel(colour)});
        return known.last().second;
    };
    const QRect device_Rect(0, 0, device->width(), device->height());
    // Every selected mark draws in the same colour, without a fill: its own colours are not read.
    const QRgb selected_Line = pixel_Of(selected_Colour);
    std::vector<Stroke> &shapes = room.shapes.strokes;
    std::vector<Stroke> &texts = room.texts.strokes;
    shapes.clear();
    texts.clear();
    room.placed_Labels.clear();
    // Where the kept picture is damaged alone, its pieces are painted there alone, cut to each
    // part of the damage, which share no pixel. Around what it holds it may hold the lines and
    // boxes of an earlier picture: where it is taken to hold more, that is cleared first.
    if (damaged_Only) {
        const QRect holds = pixels_Joined(kept_Holds, pixels_Shared(damage->bounds(), device_Rect));
        for (const QRect &grown : QRegion(holds) - QRegion(kept_Holds))
            kept_Painter.clear_Inside(grown);
        kept_Holds = holds;
        damage->each_Part(device_Rect, [&kept_Painter](const QRect &part) { kept_Painter.clear_Inside(part); });
    }
    for (std::size_t at = 0; at < seen_Marks.size(); ++at) {
        // The marks lie apart: the colours of one a few ahead are asked for now.
        if (at + read_Ahead < seen_Marks.size())
            seen_Marks[at + read_Ahead].mark->prefetch_Look();
        const SeenMark &seen = seen_Marks[at];
        const CueMark *mark = seen.mark;
        if (std::all_of(std::begin(seen.pieces), std::end(seen.pieces), [](const QRect &piece) { return piece.isEmpty(); }))
            continue;
        const QRgb line = mark->selected ? selected_Line : pixel_Of(mark->colour);
        for (int piece = 0; piece < SeenMark::Piece_Count; ++piece) {
            const QRect pixels = pixels_Shared(seen.pieces[piece], device_Rect);
            if (pixels.isEmpty())
                continue;
            const QRgb colour = piece == SeenMark::Fill ? pixel_Of(mark->fill) : line;
            if (!damaged_Only) {
                shapes.push_back({pixels, colour, -1});
                continue;
            }
            damage->each_Part(pixels, [&shapes, colour](const QRect &part) { shapes.push_back({part, colour, -1}); });
        }
    }
    // Where some of a label is seen: the selected labels' plates over every line and box, the
    // texts, each on its halo, over every line, box and plate.
    const auto label_Seen = [&](const SeenMark &seen) {
        const QRect whole = seen.label.toRect();
        return pixels_Shared(whole, clip.contains(whole) ? device_Rect : pixels_Shared(clip, device_Rect));
    };
    for (const SeenMark *seen : shown_Labels) {
        const QRect label = label_Seen(*seen);
        if (seen->mark->selected && !label.isEmpty())
            texts.push_back({label, pixel_Of(selected_Label_Plate), -1});
    }
    // Few lines and boxes are painted again for less than a copy of them costs.
    if (kept == KeptShapes::Whole && shapes.size() < shapes_Kept_From)
        kept = KeptShapes::None;
    // Every text lies over every shape: many shapes are painted band by band on the helper
    // threads while this one makes the labels' pictures, and the texts over them after.
    const int bands = (device_Rect.height() + band_Rows - 1) / band_Rows;
    file_In_Bands(room.shapes, shape_Painter, bands);
    const QRect shapes_Now = shape_Painter.painted();
    const bool apart = shapes.size() >= strokes_Painted_Apart_From;
    std::optional<ChunkedWork> shapes_Painted = paint_In_Bands(room.shapes, shape_Painter, bands, apart);
    for (const SeenMark *seen : shown_Labels) {
        // A label's picture is made only where some of it is seen: one clipped away whole, as
        // under a scrolled cue area, costs no text drawn.
        const QRect label = label_Seen(*seen);
        if (label.isEmpty())
            continue;
        const CueLabels::Picture &picture = labels->picture_Of(seen->mark->text, label_Colour, plate_Of(seen->mark), 1);
        const QPoint at = seen->label.toRect().topLeft();
        // The clear rows and margins around the text and its halo leave what is under them as it is.
        const QRect inked = pixels_Shared(picture.inked.translated(at), label);
        if (inked.isEmpty())
            continue;
        texts.push_back({inked, 0, int(room.placed_Labels.size())});
        room.placed_Labels.push_back({picture.image, at});
    }
    // Label pictures made just now may have drawn their texts through Qt, whose fills leave the
    // wide vector registers' upper halves in use.
    clear_Wide_Vector_Halves();
    if (shapes_Painted)
        shapes_Painted->finish();
    file_In_Bands(room.texts, pixel_Painter, bands);
    // Before the texts, band by band, the lines and boxes painted whole are kept, or the kept
    // ones mended are laid on the device: a copy of the pixels that may hold lines and boxes
    // (around them the device is clear), shared with the helpers where many.
    std::optional<BandCopy> band_Copy;
    if (kept == KeptShapes::Whole) {
        kept_Holds = shapes_Now;
        band_Copy = BandCopy{pixels, &kept_Painter, kept_Holds};
    } else if (damaged_Only) {
        band_Copy = BandCopy{&kept_Shapes, &pixel_Painter, kept_Holds};
    }
    const bool copy_Apart = band_Copy && qint64(band_Copy->pixels.width()) * band_Copy->pixels.height() >= pixels_Copied_Apart_From;
    if (std::optional<ChunkedWork> texts_Painted =
            paint_In_Bands(room.texts, pixel_Painter, bands, apart || copy_Apart, band_Copy))
        texts_Painted->finish();
    const QRect painted = pixel_Painter.painted();
    if (pixels == &copy && !painted.isEmpty()) {
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(painted.topLeft(), copy, painted);
        painter->restore();
    }
    return true;
}

void LayerPainter::file_In_Bands(BandedStrokes &banded, PixelPainter &pixel_Painter, int bands)
{
    // Lines are columns of pixels a whole image row apart: painted one band of rows after the
    // other, each band's strokes in drawing order, the rows of a band stay in the cache. Each
    // stroke is listed in the bands it reaches once, and cut to a band's rows as it is painted.
    banded.band_Starts.assign(std::size_t(bands) + 1, 0);
    const auto band_Span = [bands](const QRect &rect) {
        return std::make_pair(qBound(0, rect.top() / band_Rows, bands), qBound(0, rect.bottom() / band_Rows + 1, bands));
    };
    for (const Stroke &stroke : banded.strokes) {
        const auto span = band_Span(stroke.rect);
        for (int band = span.first; band < span.second; ++band)
            ++banded.band_Starts[std::size_t(band) + 1];
        pixel_Painter.take_Painted(stroke.rect);
    }
    std::partial_sum(banded.band_Starts.begin(), banded.band_Starts.end(), banded.band_Starts.begin());
    banded.band_Parts.resize(std::size_t(banded.band_Starts.back()));
    banded.band_Next.assign(banded.band_Starts.begin(), banded.band_Starts.end() - 1);
    for (int place = 0; place < int(banded.strokes.size()); ++place) {
        const auto span = band_Span(banded.strokes[std::size_t(place)].rect);
        for (int band = span.first; band < span.second; ++band)
            banded.band_Parts[std::size_t(banded.band_Next[std::size_t(band)]++)] = place;
    }
}

std::optional<ChunkedWork> LayerPainter::paint_In_Bands(const BandedStrokes &banded, const PixelPainter &pixel_Painter,
                                                        int bands, bool apart,
                                                        const std::optional<BandCopy> &copy) const
{
    // The bands share no pixel.
    if (apart)
        return std::optional<ChunkedWork>(std::in_place, bands, [this, &banded, &pixel_Painter, copy](int band) {
            paint_Band(banded, pixel_Painter, band, copy);
        });
    for (int band = 0; band < bands; ++band)
        paint_Band(banded, pixel_Painter, band, copy);
    return std::nullopt;
}

void LayerPainter::paint_Band(const BandedStrokes &banded, const PixelPainter &pixel_Painter, int band,
                              const std::optional<BandCopy> &copy) const
{
    const int top = band * band_Rows;
    const int bottom = top + band_Rows - 1;
    if (copy) {
        const QRect rows = pixels_Shared(QRect(copy->pixels.left(), top, copy->pixels.width(), band_Rows), copy->pixels);
        if (!rows.isEmpty())
            copy->into->copy_Inside(*copy->from, rows);
    }
    for (int part = banded.band_Starts[std::size_t(band)]; part < banded.band_Starts[std::size_t(band) + 1]; ++part) {
        const Stroke &stroke = banded.strokes[std::size_t(banded.band_Parts[std::size_t(part)])];
        QRect rect = stroke.rect;
        rect.setTop(qMax(rect.top(), top));
        rect.setBottom(qMin(rect.bottom(), bottom));
        if (stroke.picture < 0) {
            pixel_Painter.fill_Inside(rect, stroke.pixel);
        } else {
            const PlacedLabel &label = room.placed_Labels[std::size_t(stroke.picture)];
            pixel_Painter.draw_Inside(label.at, label.picture, rect);
        }
    }
}

void LayerPainter::draw_Label_Part(QCPPainter *painter, const SeenMark &seen, const QRect &clip, bool plate)
{
    if (plate && !seen.mark->selected)
        return;
    const bool inside = clip.contains(seen.label.toRect());
    if (!inside)
        painter->setClipRect(clip);
    if (plate) {
        painter->fillRect(seen.label, selected_Label_Plate);
    } else {
        const QImage &picture = labels->picture_Of(seen.mark->text, label_Colour, plate_Of(seen.mark),
                                                   painter->device()->devicePixelRatioF()).image;
        if (!picture.isNull())
            painter->drawImage(seen.label.topLeft(), picture);
    }
    if (!inside)
        painter->setClipping(false);
}
