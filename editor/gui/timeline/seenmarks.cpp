#include "seenmarks.h"

#include "penpixels.h"

#include <algorithm>
#include <iterator>

void SeenMarks::place_Pieces(Drawing &drawing, const Spot &spot, bool selected, const Placement &place,
                             const QSize &device, const QRect &clip) const
{
    // Chosen inline for each line, not called through a pointer: both are a few instructions.
    const auto line = [selected](const QPointF &from, const QPointF &to) {
        return selected ? wide_Line_Pixels(from, to) : pen_Line_Pixels(from, to);
    };
    QRect *pieces = drawing.pieces;
    const QRect line1 = line(QPointF(spot.time_In_Cue_Area, place.strip_Bottom_In_Cue_Area),
                             QPointF(spot.time_In_Cue_Area, spot.top));
    const QRect line2 = line(QPointF(spot.time_In_Strip, place.strip_Bottom_In_Strip),
                             QPointF(spot.time_In_Strip, place.strip_Top_In_Strip));
    if (line1.left() == line2.left() && line1.width() == line2.width() && line1.top() <= line2.bottom() + 1 &&
        line2.top() <= line1.bottom() + 1) {
        pieces[Drawing::Tie] = pixels_Joined(line1, line2);
    } else {
        pieces[Drawing::Tie] = line1;
        pieces[Drawing::Tie_Apart] = line2;
    }
    const QRectF box = QRectF(QPointF(spot.left, spot.top), QPointF(spot.end, spot.bottom)).normalized();
    QRect *outline = pieces + Drawing::Outline;
    // A selected box is drawn with its two-pixel pen and without its fill.
    if (selected)
        wide_Box_Outline_Pixels(box, outline);
    else
        pieces[Drawing::Fill] = box_Fill_Pixels(box, outline, box_Outline_Pixels(box, device, outline));
    for (QRect *piece = pieces + Drawing::Fill; piece < pieces + Drawing::Bar; ++piece)
        *piece = pixels_Shared(*piece, clip);
    pieces[Drawing::Bar] = line(QPointF(spot.time_In_Strip, spot.bar), QPointF(spot.end_In_Strip, spot.bar));
    pieces[Drawing::End_Mark] = line(QPointF(spot.end_In_Strip, spot.end_From), QPointF(spot.end_In_Strip, spot.end_To));
}

bool SeenMarks::hidden_Under_Cover(const Pixels &pixels, bool selected, const Placement &place, const QRect &clip) const
{
    // Under a dense view's later marks most columns are covered from the strip's top down past
    // the boxes: the pixels that hold all of a mark's pieces are tested at once, and each piece
    // only where some of them are open.
    const auto [top, bottom] = std::minmax({place.strip_Top_Row_In_Strip, place.strip_Bottom_Row_In_Strip,
                                            place.strip_Bottom_Row_In_Cue_Area, pixels.top, pixels.bottom, pixels.bar,
                                            pixels.end_From, pixels.end_To});
    const auto [left, right] = std::minmax({pixels.time_In_Cue_Area, pixels.time_In_Strip, pixels.end_In_Strip,
                                            pixels.left, pixels.end});
    // A two-pixel pen draws a place at the pixels either side of its nearest pixel edge, each
    // within a pixel of the one a one-pixel pen draws it at: a selected mark's pieces, its
    // box's outline too, lie within these pixels grown by one on every side.
    if (selected)
        return cover.hides(QRect(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1)));
    // The box's bounds reach a pixel past its corners, to the right and below.
    const int box_Bottom = std::max(pixels.top, pixels.bottom) + 1;
    const int box_Right = std::max(pixels.left, pixels.end) + 1;
    return cover.hides(QRect(QPoint(left, top), QPoint(std::max(right, box_Right), std::max(bottom, box_Bottom)))) ||
           pieces_Hidden(pixels, place, clip);
}

bool SeenMarks::pieces_Hidden(const Pixels &pixels, const Placement &place, const QRect &clip) const
{
    // The lines first: one column or row each, the cheapest to test. The box's bounds are tested,
    // not its traced outline: a box whose bounds hold a corner left open is drawn, and its pieces
    // are trimmed to what is seen.
    const int time = pixels.time_In_Cue_Area;
    const int strip_Time = pixels.time_In_Strip;
    const int strip_End = pixels.end_In_Strip;
    return cover.hides(pixels_Spanned(QPoint(time, place.strip_Bottom_Row_In_Cue_Area), QPoint(time, pixels.top))) &&
           cover.hides(pixels_Spanned(QPoint(strip_Time, place.strip_Bottom_Row_In_Strip),
                                      QPoint(strip_Time, place.strip_Top_Row_In_Strip))) &&
           cover.hides(pixels_Spanned(QPoint(strip_Time, pixels.bar), QPoint(strip_End, pixels.bar))) &&
           cover.hides(pixels_Spanned(QPoint(strip_End, pixels.end_From), QPoint(strip_End, pixels.end_To))) &&
           cover.hides(pixels_Shared(box_Pixel_Bounds(QPoint(pixels.left, pixels.top), QPoint(pixels.end, pixels.bottom)), clip));
}

void SeenMarks::leave_Out_Painted_Over(Drawing &drawing)
{
    for (int piece = Drawing::Piece_Count - 1; piece >= 0; --piece) {
        QRect &pixels = drawing.pieces[piece];
        if (pixels.isEmpty())
            continue;
        if (cover.hides(pixels)) {
            pixels = QRect();
            continue;
        }
        const QRect whole = pixels;
        pixels = cover.trimmed(pixels);
        if (piece != Drawing::Fill)
            cover.add(whole);
    }
}

void SeenMarks::find(const std::vector<int> &near, LayerMarks &marks, const Placement &place, const QSize &device,
                     const QRect &clip, const QCPRange &view, const QRect &cue_View, bool dense, bool leave_Out_Pieces)
{
    if (leave_Out_Pieces)
        cover.reset(device);
    if (dense)
        kept_Labels.reset(device);
    kept.clear();
    Entry *const walked = marks.data();
    for (auto at = near.crbegin(); at != near.crend(); ++at) {
        Entry &entry = walked[*at];
        // Marks that did not move nor change their look are not read again, as on a zoom step.
        if (!marks.copy_Holds(entry))
            marks.read(entry);
        const Copy &mark = entry.copy;
        // Marks that did not move keep their pixels while the frame stays, as on a click.
        if (!marks.pixels_Hold(entry))
            marks.place(entry, place);
        const Pixels &pixels = entry.pixels;
        const QRect label(pixels.label, mark.text_Size);
        // Away from the visible span only a long label can still reach into view.
        if (!((mark.end >= view.lower && mark.left <= view.upper) || label.intersects(cue_View)))
            continue;
        // Most marks of a dense view lie under later ones: their spots are not placed, nor their
        // drawings made.
        const bool hidden = leave_Out_Pieces && hidden_Under_Cover(pixels, mark.selected, place, clip);
        const bool label_Shown = !dense || kept_Labels.keep(label);
        if (hidden && !label_Shown)
            continue;
        Drawing drawing{entry.mark, {}, label, label_Shown};
        if (!hidden) {
            place_Pieces(drawing, place.spot_Of(mark), mark.selected, place, device, clip);
            if (leave_Out_Pieces)
                leave_Out_Painted_Over(drawing);
        }
        if (drawing.label_Shown ||
            std::any_of(std::begin(drawing.pieces), std::end(drawing.pieces), [](const QRect &piece) { return !piece.isEmpty(); }))
            kept.push_back(drawing);
    }
    std::reverse(kept.begin(), kept.end());
}
