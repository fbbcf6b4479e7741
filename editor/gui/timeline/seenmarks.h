#pragma once

#include "labelcover.h"
#include "layermarks.h"
#include "markplacement.h"
#include "pixelcover.h"

#include <QRect>
#include <QRectF>
#include <QSize>

#include <vector>

/** A mark as it lands on the device's pixels: its pieces in the order they are painted
 *  (the tie lines, one run where line1 and line2 join; the box's fill and outline; the
 *  span bar and the end mark), each empty where nothing of it is seen, then its label. */
struct SeenMark {
    enum Piece { Tie, Tie_Apart, Fill, Outline, Bar = Outline + 4, End_Mark, Piece_Count };
    const CueMark *mark;
    QRect pieces[Piece_Count];
    QRectF label;
    bool label_Shown;
};

/** What finding seen marks works in, kept for its room: the layers of a timeline find theirs one
 *  after the other in one, so that a layer's first find among many marks, as after a selection of
 *  every cue, takes memory the other's finds already used. */
struct SeenRoom {
    /** What the walk tests of each mark near the view, gathered ahead of it side by side: the
     *  walk reads these in turn instead of the kept marks, which lie far apart. */
    struct MarkTest {
        const CueMark *mark;
        QRect bounds;  ///< the pixels that hold all of the mark's pieces
        QRect label;
        bool in_View;  ///< some of the mark, or of its label, reaches into view
        bool selected;
    };
    PixelCover cover;
    LabelCover kept_Labels;
    std::vector<MarkTest> tests;
};

/** Which pieces a find places, and what it tells the layer's kept picture of its lines and boxes
 *  of the marks that came, moved or changed their look. */
enum class PiecesFound {
    Every,       ///< every piece, for a paint that keeps no picture: the marks' changes stay untold
    Every_Kept,  ///< every piece, for the kept picture painted whole: the marks' changes are in it
    Damaged,     ///< the pieces where the layer's damage lies alone, told where those marks stand
};

/** What is seen of a layer's marks in view on a device: the pieces of each mark that the marks
 *  painted later leave to be seen and, where labels are packed tight, its label where the later
 *  labels leave it room, in drawing order. */
class SeenMarks
{
public:
    /** Seen marks found in room (not owned). */
    explicit SeenMarks(SeenRoom &room) : cover(room.cover), kept_Labels(room.kept_Labels), tests(room.tests) {}

    /** Walks back from the last mark of near (places on marks, in drawing order), keeping what is
     *  still seen of them as place puts them on a device of that size, boxes and labels clipped
     *  to clip; the marks away from view (seconds) are seen only where their labels reach into
     *  cue_View. Labels are left out under later ones where dense, pieces where leave_Out_Pieces.
     *  Every label is found; the pieces as pieces says. */
    void find(const std::vector<int> &near, LayerMarks &marks, const MarkPlacement &place, const QSize &device,
              const QRect &clip, const QCPRange &view, const QRect &cue_View, bool dense, bool leave_Out_Pieces,
              PiecesFound pieces);
    /** Prepares the room of the tests of count marks, ready for use: the first find among the
     *  marks of a show just read takes memory written while it was read. */
    void prepare_Room(int count)
    {
        if (tests.size() < std::size_t(count))
            tests.resize(std::size_t(count));
    }
    /** What the last find() kept, in drawing order. */
    const std::vector<SeenMark> &all() const { return seen_Marks; }
    /** The pixels that hold every pixel the mark at pixels paints, selected or not: where the
     *  cover hides them, it hides the mark. */
    static QRect cover_Bounds(const MarkPixels &pixels, bool selected, const MarkPlacement &place);
    /** The pixels that hold every pixel a selected mark at coordinates at paints, and no more
     *  beyond its pieces' bounds. */
    static QRect selected_Bounds(const MarkCoordinates &at, const MarkPlacement &place);

private:
    /** The pieces of seen's mark at coordinates at, selected or not, placed by place on a
     *  device of that size, its box clipped to clip. */
    void place_Pieces(SeenMark &seen, const MarkCoordinates &at, bool selected, const MarkPlacement &place,
                      const QSize &device, const QRect &clip) const;
    using MarkTest = SeenRoom::MarkTest;
    /** Brings the marks at near (places on marks) up as place puts them and gathers the tests of
     *  each in the order of near: on several threads at once where many are placed in a new frame.
     *  Tells the marks' changes as pieces says. */
    void gather_Tests(const std::vector<int> &near, LayerMarks &marks, const MarkPlacement &place,
                      const QCPRange &view, const QRect &cue_View, PiecesFound pieces);
    /** Whether the cover hides each of the pieces of an unselected mark at pixels, its box
     *  clipped to clip, tested one by one. */
    bool pieces_Hidden(const MarkPixels &pixels, const MarkPlacement &place, const QRect &clip) const;
    /** Empties the pieces of seen that later opaque pieces cover whole and trims the rows
     *  they cover at a piece's ends; the later seen marks' pieces are in the cover, and this
     *  mark's opaque pieces join it. Plot pixels are device pixels. */
    void leave_Out_Painted_Over(SeenMark &seen);

    std::vector<SeenMark> seen_Marks;  ///< of the last find, kept for their room
    PixelCover &cover;           ///< of the last find
    LabelCover &kept_Labels;     ///< of the last find
    std::vector<MarkTest> &tests;  ///< of the last find, by place in near
    /** The frame of the last gathering of the tests, and the marks' changes then. */
    quint64 gathered_Frame = 0;
    quint64 gathered_Changes = 0;
};
