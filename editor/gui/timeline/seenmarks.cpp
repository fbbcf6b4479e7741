#include "seenmarks.h"

#include "penpixels.h"
#include "shell/chunkedwork.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

/** Below this many marks to place, waking the helper threads costs about what they save. */
constexpr int placed_Apart_From = 4096;
/** Marks gathered by a thread at a time: enough that taking a chunk costs nothing beside it. */
constexpr int marks_Per_Chunk = 2048;
/** How many marks ahead of the walk what it may read of them is asked for. */
constexpr int read_Ahead = 8;

} // namespace

void SeenMarks::place_Pieces(SeenMark &seen, const MarkCoordinates &at, bool selected, const MarkPlacement &place,
                             const QSize &device, const QRect &clip) const
{
    // Chosen inline for each line, not called through a pointer: both are a few instructions.
    const auto line = [selected](const QPointF &from, const QPointF &to) {
        return selected ? wide_Line_Pixels(from, to) : pen_Line_Pixels(from, to);
    };
    QRect *pieces = seen.pieces;
    const QRect line1 = line(QPointF(at.time_In_Cue_Area, place.strip_Bottom_In_Cue_Area),
                             QPointF(at.time_In_Cue_Area, at.top));
    const QRect line2 = line(QPointF(at.time_In_Strip, place.strip_Bottom_In_Strip),
                             QPointF(at.time_In_Strip, place.strip_Top_In_Strip));
    if (line1.left() == line2.left() && line1.width() == line2.width() && line1.top() <= line2.bottom() + 1 &&
        line2.top() <= line1.bottom() + 1) {
        pieces[SeenMark::Tie] = pixels_Joined(line1, line2);
    } else {
        pieces[SeenMark::Tie] = line1;
        pieces[SeenMark::Tie_Apart] = line2;
    }
    const QRectF box = QRectF(QPointF(at.left, at.top), QPointF(at.end, at.bottom)).normalized();
    QRect *outline = pieces + SeenMark::Outline;
    // A selected box is drawn with its two-pixel pen and without its fill.
    if (selected)
        wide_Box_Outline_Pixels(box, outline);
    else
        pieces[SeenMark::Fill] = box_Fill_Pixels(box, outline, box_Outline_Pixels(box, device, outline));
    for (QRect *piece = pieces + SeenMark::Fill; piece < pieces + SeenMark::Bar; ++piece)
        *piece = pixels_Shared(*piece, clip);
    pieces[SeenMark::Bar] = line(QPointF(at.time_In_Strip, at.bar), QPointF(at.end_In_Strip, at.bar));
    pieces[SeenMark::End_Mark] = line(QPointF(at.end_In_Strip, at.end_From), QPointF(at.end_In_Strip, at.end_To));
}

QRect SeenMarks::cover_Bounds(const MarkPixels &pixels, bool selected, const MarkPlacement &place)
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
        return QRect(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1));
    // A box narrower than two columns closes its outline a pixel past its corners.
    const QRect box = box_Pixel_Bounds(QPoint(pixels.left, pixels.top), QPoint(pixels.end, pixels.bottom));
    return QRect(QPoint(left, top), QPoint(std::max(right, box.right()), std::max(bottom, box.bottom())));
}

QRect SeenMarks::selected_Bounds(const MarkCoordinates &at, const MarkPlacement &place)
{
    // The two-pixel pen draws a place at the pixels either side of its nearest pixel edge: the
    // pixels of every line and of the box's outline lie within these, and no more. Grown from
    // the one-pixel pen's, they would take in pixels that later marks mostly leave open.
    const auto [left, right] = std::minmax({at.time_In_Cue_Area, at.time_In_Strip, at.end_In_Strip, at.left, at.end});
    const auto [top, bottom] = std::minmax({place.strip_Bottom_In_Cue_Area, place.strip_Bottom_In_Strip,
                                            place.strip_Top_In_Strip, at.top, at.bottom, at.bar, at.end_From, at.end_To});
    return QRect(QPoint(qRound(left) - 1, qRound(top) - 1), QPoint(qRound(right), qRound(bottom)));
}

bool SeenMarks::pieces_Hidden(const MarkPixels &pixels, const MarkPlacement &place, const QRect &clip) const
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

void SeenMarks::leave_Out_Painted_Over(SeenMark &seen)
{
    for (int piece = SeenMark::Piece_Count - 1; piece >= 0; --piece) {
        QRect &pixels = seen.pieces[piece];
        if (pixels.isEmpty())
            continue;
        if (cover.hides(pixels)) {
            pixels = QRect();
            continue;
        }
        const QRect whole = pixels;
        pixels = cover.trimmed(pixels);
        if (piece != SeenMark::Fill)
            cover.add(whole);
    }
}

void SeenMarks::gather_Tests(const std::vector<int> &near, LayerMarks &marks, const MarkPlacement &place,
                             const QCPRange &view, const QRect &cue_View, PiecesFound pieces)
{
    if (tests.size() < near.size())
        tests.resize(near.size());
    KeptMark *const kept_Marks = marks.data();
    const int count = int(near.size());
    const auto gather = [&](int from, int to) {
        for (int at = from; at < to; ++at) {
            KeptMark &kept = kept_Marks[near[std::size_t(at)]];
            // Marks that did not move nor change their look are not read again, as on a zoom
            // step, and keep their pixels while the frame stays, as on a click.
            marks.keep_Up(kept, place);
            const MarkValues &mark = kept.values;
            const MarkPixels &pixels = kept.pixels;
            MarkTest &test = tests[std::size_t(at)];
            test.mark = kept.mark;
            test.label = QRect(pixels.label, mark.text_Size);
            // Away from the visible span only a long label can still reach into view.
            test.in_View = (mark.end >= view.lower && mark.left <= view.upper) || test.label.intersects(cue_View);
            test.selected = mark.selected;
            test.bounds = mark.selected ? selected_Bounds(place.coordinates_Of(mark), place)
                                        : cover_Bounds(pixels, false, place);
            if (kept.unpainted && pieces != PiecesFound::Every) {
                if (pieces == PiecesFound::Damaged)
                    marks.damage().add(test.bounds);
                kept.unpainted = false;
            }
        }
    };
    // A new frame, as a zoom or a scroll brings, places every mark near the view anew: that is
    // the work worth sharing. In the same frame only marks that came, moved or changed their
    // look are placed, read from what this thread has just written of them: helpers would
    // fetch it from this thread's cache, and this thread their tests from theirs; unless so
    // many came, as a band over much of a show brings them onto a layer, that this thread's
    // cache holds few of them.
    const bool new_Frame = marks.frame() != gathered_Frame;
    const bool many_Changed = marks.changes() - gathered_Changes >= quint64(placed_Apart_From);
    gathered_Frame = marks.frame();
    gathered_Changes = marks.changes();
    // The damage is told on this thread alone.
    if (!(new_Frame || many_Changed) || count < placed_Apart_From || pieces == PiecesFound::Damaged) {
        gather(0, count);
        return;
    }
    run_Chunks((count + marks_Per_Chunk - 1) / marks_Per_Chunk, [&](int chunk) {
        gather(chunk * marks_Per_Chunk, std::min(count, (chunk + 1) * marks_Per_Chunk));
    });
}

void SeenMarks::find(const std::vector<int> &near, LayerMarks &marks, const MarkPlacement &place, const QSize &device,
                     const QRect &clip, const QCPRange &view, const QRect &cue_View, bool dense, bool leave_Out_Pieces,
                     PiecesFound pieces)
{
    if (leave_Out_Pieces)
        cover.reset(device);
    if (dense)
        kept_Labels.reset(device);
    seen_Marks.clear();
    // The first find makes room for every mark near the view at once, instead of growing it step
    // by step, copying it and touching fresh memory at each step (a selection of a whole show
    // fills the selected layer's for the first time).
    if (seen_Marks.capacity() == 0)
        seen_Marks.reserve(near.size());
    gather_Tests(near, marks, place, view, cue_View, pieces);
    // Where only the damaged pixels are painted again, the pieces of the marks that reach into
    // them are placed alone, and the cover holds theirs alone: in those pixels no other mark
    // paints, and what it leaves in is painted over by the later marks as it would be.
    // Where most of the picture is damaged, it is painted whole.
    std::optional<DamagedPixels> damage;
    if (pieces == PiecesFound::Damaged && !marks.damage().whole()) {
        damage.emplace(marks.damage().pixels(place, device));
        if (damage->mostly()) {
            marks.damage().take_All();
            damage.reset();
        }
    }
    const bool damaged_Only = damage.has_value();
    KeptMark *const walked = marks.data();
    for (int at = int(near.size()) - 1; at >= 0; --at) {
        const MarkTest &test = tests[std::size_t(at)];
        // What the walk may read of a mark a few ahead is asked for now: its kept mark, which
        // lies apart from the others, and, where labels are packed, the label cover under its label.
        if (at >= read_Ahead) {
            if (!damaged_Only) {
                const KeptMark &ahead = walked[near[std::size_t(at - read_Ahead)]];
                __builtin_prefetch(&ahead.values);
                __builtin_prefetch(&ahead.values.end_To);
                __builtin_prefetch(&ahead.pixels.label);
            }
            if (dense)
                kept_Labels.read_Ahead(tests[std::size_t(at - read_Ahead)].label);
        }
        if (!test.in_View)
            continue;
        // Most marks of a dense view lie under later ones: their coordinates are not placed, nor their
        // seen marks made.
        const bool hidden = (damaged_Only && !damage->meets(test.bounds)) ||
                            (leave_Out_Pieces &&
                             (cover.hides(test.bounds) ||
                              (!test.selected && pieces_Hidden(walked[near[std::size_t(at)]].pixels, place, clip))));
        const bool label_Shown = !dense || kept_Labels.keep(test.label);
        if (hidden && !label_Shown)
            continue;
        SeenMark seen{test.mark, {}, test.label, label_Shown};
        if (!hidden) {
            place_Pieces(seen, place.coordinates_Of(walked[near[std::size_t(at)]].values), test.selected, place, device, clip);
            if (leave_Out_Pieces)
                leave_Out_Painted_Over(seen);
        }
        if (seen.label_Shown ||
            std::any_of(std::begin(seen.pieces), std::end(seen.pieces), [](const QRect &piece) { return !piece.isEmpty(); }))
            seen_Marks.push_back(seen);
    }
    std::reverse(seen_Marks.begin(), seen_Marks.end());
}
