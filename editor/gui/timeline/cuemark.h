#pragma once
// How the timeline draws cues: one mark per cue (its box, label, the lines to its time code and
// the span bar in the waveform strip), painted by one layerable per plot layer in the order the
// marks came onto it, culled to the visible time span through a time-sorted index, so that a
// replot and a hit test cost what is in view, not the show.

#include "cuelabels.h"
#include "cuepixels.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <qcustomplot.h>

#include <functional>
#include <vector>

struct Cuedata_t;
class CueLayer;

/** Where the label of a box stands its centre: the box's middle, told for a mark and for the
 *  copy its layer keeps of it alike. */
template <typename Box> double label_Key_Of(const Box &box)
{
    return (box.left + box.end) / 2;
}
template <typename Box> double label_Value_Of(const Box &box)
{
    return (box.top + box.bottom) / 2;
}

/** The drawing of one cue, in plot coordinates: times in seconds, the box's top and bottom in
 *  cue-area units, the span bar's values in waveform-strip units. Owned by the timeline alone;
 *  layers only refer to it. */
struct CueMark
{
    /** What a point of the plot hits of a mark, in the order they are drawn. */
    enum Part { Line1, Line2, Box, Line3, Line4, Label, Part_Count };

    Cuedata_t *cue = nullptr;
    double left = 0;      ///< the box's left edge: the firing start
    double time = 0;      ///< the time code: line1, line2 and the span bar start here
    double end = 0;       ///< the box's right edge, the span bar's end and the end mark
    double top = 0;       ///< also where line1 meets the box
    double bottom = 0;
    double bar = 0;       ///< strip value of the span bar (line3)
    double end_From = 0;  ///< strip values of the end mark (line4)
    double end_To = 0;
    QColor colour;
    QColor fill;
    QString text;
    bool selected = false;
    /** The label's size in pixels, measured whenever text is set. */
    QSize text_Size{0, 0};

    /** Where the label's centre stands. */
    double label_Key() const { return label_Key_Of(*this); }
    double label_Value() const { return label_Value_Of(*this); }
    CueLayer *layer() const { return owner; }
    /** Drawing order on its layer: a mark drawn later lies over the marks drawn before it. */
    quint64 order() const { return arrival; }
    /** Asks ahead for what a move onto another layer reads of the mark: its selection and its
     *  layer's bookkeeping. */
    void prefetch_For_Move() const
    {
        __builtin_prefetch(&selected);
        __builtin_prefetch(&arrival);
    }

private:
    friend class CueLayer;
    CueLayer *owner = nullptr;
    int place = 0;  ///< of its entry on its layer
    quint64 arrival = 0;
};

/** A layerable of the timeline that paints every mark placed on its plot layer, culled to the
 *  visible time span, the later a mark came onto the layer the higher. Lines and boxes are
 *  drawn as pixel-aligned fills with the pixels a one-pixel pen gives them unsmoothed, labels
 *  as prepared pictures; what later marks paint over is left out. Every label lies over every
 *  line and box: the layer paints its marks' lines and boxes first, then the selected labels'
 *  plates, then the texts, each on a halo of the colour it stands on inside its box (the plate
 *  of a selected one), so that no line meets a letter and no plate hides a text. It refers to
 *  its marks without owning them and takes no mouse events itself. */
class CueLayer : public QCPLayerable
{
    Q_OBJECT

public:
    /** A layerable on the named layer of plot; strip and cue axes place the marks; labels
     *  measures and pictures their texts (not owned); the labels' plates show their boxes'
     *  fills over ground, the plot's background. */
    CueLayer(QCustomPlot *plot, const QString &layer_Name, QCPAxisRect *strip, QCPAxisRect *cue_Area,
             CueLabels *labels, const QColor &ground);
    /** The layer painted under this one (not owned): its labels that this layer's marks meet
     *  are painted again here, under this layer's own labels and over its lines and boxes. */
    void lie_Over(CueLayer *layer) { under = layer; }
    /** Moves mark onto this layer, over the marks on it (taking it off the one it was on, with
     *  what that layer still holds true of the mark's places, its selection read anew). */
    void add(CueMark *mark);
    /** Makes room at once for count marks more: a layer that all of a large show comes onto
     *  grows once, not step by step. */
    void reserve(int count);
    /** Takes mark off this layer; a mark taken off may be deleted after the next compact(). */
    void take(CueMark *mark);
    /** The marks moved: their times are read again once, before the index is next used, and
     *  they are placed anew. */
    void invalidate()
    {
        moved = true;
        marks_Changed();
        ++placing;
        ++reading;
    }
    /** mark, on this layer, changed its look (selection, text) without moving: its copy alone
     *  is read again. */
    void restyled(const CueMark *mark)
    {
        stale = true;
        ++revision;
        entries[mark->place].read_In = 0;
    }
    /** Marks came, went, moved or changed their look since the layer was last painted into
     *  the plot's picture, on it or on the layer under it, whose labels it paints again: what
     *  the screen shows of it is out of date. */
    bool picture_Stale() const
    {
        return stale || (under && entries.size() > gone_Count && under->revision != under_Revision_Painted);
    }
    /** The layer's picture was painted anew from its marks as they are. */
    void picture_Drawn() { stale = false; }
    /** Drops what take() left behind, so that taken marks may be deleted. */
    void compact();

    /** The marks whose span from the firing start to the end reaches into [from, to] seconds,
     *  in drawing order. */
    QVector<CueMark *> marks_Between(double from, double to);
    int mark_Count();

    /** The pixel rectangle of mark's label. */
    QRectF label_Rect(const CueMark *mark) const;
    /** Hands take each mark whose span from the firing start to the end reaches into [from, to]
     *  seconds and of which some part lies near pos (widget pixels), in no set order, with the
     *  pixel distances from pos to its parts, Part_Count in the parts' order, as the plot's
     *  items measure them (a filled box or a label counts as near inside it; -1 where the part
     *  is clipped away at pos, and for a part that lies well beyond the selection tolerance).
     *  The axes are read once. */
    void measure_Between(double from, double to, const QPointF &pos,
                         const std::function<void(CueMark *, const double *)> &take);

    double selectTest(const QPointF &, bool, QVariant * = nullptr) const override { return -1; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;

private:
    /** A mark as it lands on the device's pixels: its pieces in the order they are painted
     *  (the tie lines, one run where line1 and line2 join; the box's fill and outline; the
     *  span bar and the end mark), each empty where nothing of it is seen, then its label. */
    struct Drawing {
        enum Piece { Tie, Tie_Apart, Fill, Outline, Bar = Outline + 4, End_Mark, Piece_Count };
        const CueMark *mark;
        QRect pieces[Piece_Count];
        QRectF label;
        bool label_Shown;
    };
    /** Where a mark's times and values land on the pixels, each placed once though several
     *  points share it: its tie in both areas, its box in the cue area, its span bar and end
     *  mark in the strip, its label's centre in the cue area. */
    struct Spot {
        double time_In_Cue_Area, time_In_Strip, end_In_Strip;
        double left, end, top, bottom;
        double bar, end_From, end_To;
        double label_X, label_Y;
    };
    /** The pixels a one-pixel pen draws the places of a mark's spot at, in the order of Spot's
     *  members, and its label's top left: what the walk tests against the covers. */
    struct Pixels {
        int time_In_Cue_Area, time_In_Strip, end_In_Strip;
        int left, end, top, bottom;
        int bar, end_From, end_To;
        QPoint label;
    };
    /** What the walk over the marks reads of a mark, copied beside its entry: the marks lie
     *  apart in memory, their copies in drawing order. */
    struct Copy {
        double left, time, end, top, bottom, bar, end_From, end_To;
        QSize text_Size;
        bool selected;

        double label_Key() const { return label_Key_Of(*this); }
        double label_Value() const { return label_Value_Of(*this); }
    };
    struct Entry {
        CueMark *mark;
        /** The mark's pixels, placed at that count of placing (0: not yet). */
        quint64 placed_In = 0;
        /** The mark's copy, read at that count of reading (0: not yet). */
        quint64 read_In = 0;
        Copy copy;
        Pixels pixels;
    };
    /** The axes, the device and the clip a replot places the marks in: while they stay, the
     *  marks that stay land on the same pixels. */
    struct Frame {
        double numbers[4 * 7 + 6];
        bool operator==(const Frame &other) const;
    };
    struct Placement;
    Placement placement() const;
    /** Whether other's frame is this layer's. */
    bool same_Frame_As(const CueLayer *other);
    /** The pixel rectangle of a label of that size about centre. */
    static QRectF label_Rect(const QSize &size, const QPointF &centre)
    {
        return QRectF(QPointF(centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0).toPoint(), size);
    }
    /** What the walk reads of mark. */
    static Copy copy_Of(const CueMark &mark)
    {
        return {mark.left, mark.time,   mark.end,      mark.top,       mark.bottom,
                mark.bar,  mark.end_From, mark.end_To, mark.text_Size, mark.selected};
    }
    /** Copies what the walk reads of entry's mark; a label whose size changed is placed again. */
    void read(Entry &entry) const;
    void marks_Changed()
    {
        dirty = true;
        stale = true;
        ++revision;
    }
    /** Brings the time index up to date with the marks that came, went or moved. */
    void prepare();
    /** Takes the entries of marks taken off out of the time index. */
    void drop_Taken();
    /** The positions in entries of marks_Between(from, to), in drawing order. */
    const std::vector<int> &positions_Between(double from, double to);
    /** Whether every mark of the time index reaches into [from, to] seconds. */
    bool all_Between(double from, double to) const
    {
        return !by_Left.isEmpty() && from <= earliest_End && lefts.last() <= to;
    }
    /** How many marks of the time index reach into [from, to] seconds. */
    int count_Between(double from, double to) const;
    /** Counts up placing where place, device or clip differ from the frame's. */
    void enter_Frame(const Placement &place, const QSize &device, const QRect &clip);
    /** Brings drawings up to the marks in view as place, device and clip put them. */
    void keep_Drawings(const Placement &place, const QSize &device, const QRect &clip, bool unscaled);
    /** The drawings whose labels this paint shows, in the order they are painted: those of the
     *  layer under this one that this layer's drawings meet, then this layer's own. */
    void gather_Labels(const Placement &place, const QSize &device, const QRect &clip, bool unscaled);
    /** The opaque colour mark's label stands on: a selected label's plate, another's box's
     *  fill over the ground. Its text's halo has it. */
    QColor plate_Of(const CueMark *mark);
    /** Places the marks in view and keeps in drawings what of them is seen. */
    void keep_Marks_In_View(const Placement &place, const QSize &device, const QRect &clip, bool unscaled);
    /** Walks back from the last mark of near, keeping in drawings what is still seen. */
    void keep_Seen(const std::vector<int> &near, const Placement &place, const QSize &device, const QRect &clip,
                   bool dense, bool leave_Out_Pieces);
    /** The pieces of the mark at spot, selected or not as its copy says, placed by place on a
     *  device of that size, its box clipped to clip. */
    void place_Pieces(Drawing &drawing, const Spot &spot, bool selected, const Placement &place,
                      const QSize &device, const QRect &clip) const;
    /** Whether the cover hides every pixel the mark at pixels paints, selected or not, its box
     *  clipped to clip, tested before its spot is placed and its drawing made. */
    Q_ALWAYS_INLINE bool hidden_Under_Cover(const Pixels &pixels, bool selected, const Placement &place,
                                            const QRect &clip) const;
    /** Whether the cover hides each of the pieces of hidden_Under_Cover, tested one by one. */
    bool pieces_Hidden(const Pixels &pixels, const Placement &place, const QRect &clip) const;
    /** Empties the pieces of drawing that later opaque pieces cover whole and trims the rows
     *  they cover at a piece's ends; the later drawings' pieces are in the cover, and this
     *  drawing's opaque pieces join it. Plot pixels are device pixels. */
    void leave_Out_Painted_Over(Drawing &drawing);
    /** Paints the drawings straight into the device's pixels, as the painter would; false
     *  where they cannot be reached (a scaled or vector device). */
    bool paint_Pixels(QCPPainter *painter, const QRect &clip);
    /** Paints the strokes into pixel_Painter's image of that many rows. */
    void paint_In_Bands(PixelPainter &pixel_Painter, int rows);
    /** Paints the drawings through painter, piece by piece. */
    void paint_Pieces(QCPPainter *painter, const QRect &clip);
    /** Paints a part of drawing's label, the plate of a selected one or the text on its halo,
     *  cut to clip where it reaches past it. */
    void draw_Label_Part(QCPPainter *painter, const Drawing &drawing, const QRect &clip, bool plate);

    QCPAxisRect *cue_Area = nullptr;
    /** The axes that place the marks, looked up once: the plot copies a list on every look-up. */
    QCPAxis *strip_Time = nullptr;
    QCPAxis *strip_Value = nullptr;
    QCPAxis *cue_Time = nullptr;
    QCPAxis *cue_Value = nullptr;
    CueLabels *labels = nullptr;
    QColor ground;
    CueLayer *under = nullptr;
    /** under's revision when this layer was last painted with its labels. */
    quint64 under_Revision_Painted = 0;
    std::vector<const Drawing *> shown_Labels;  ///< of the last paint, kept for its room
    /** What unselected labels stand on, by their boxes' fills: few kinds of cue, each once. */
    std::vector<std::pair<QRgb, QColor>> plates;
    QVector<Entry> entries;     ///< in drawing order
    /** For each entry, whether its mark was taken off: it stays, left out of the time index,
     *  until compact(). */
    std::vector<char> gone;
    int gone_Count = 0;
    int indexed = 0;            ///< the entries before this place are in the time index or gone
    QVector<int> by_Left;       ///< positions in entries, sorted by the marks' firing start
    QVector<double> reach;      ///< the latest end among the marks up to each place of by_Left
    QVector<double> lefts;      ///< the firing start of the mark at each place of by_Left
    QVector<double> ends;       ///< the end of the mark at each place of by_Left
    double earliest_End = 0;    ///< the least of ends
    /** A mark in the time index: its firing start, its end and its entry's place. */
    struct Indexed {
        double left;
        double end;
        int position;
    };
    std::vector<Indexed> joining;  ///< marks that came or moved out of order, merged in; kept for its room
    std::vector<int> found;     ///< of the last look-up, kept for its room
    std::vector<bool> found_Flags;  ///< of the last look-up of much of the show, kept for its room
    /** A solid rectangle, or the picture of that place in label_Pictures clipped to rect: small,
     *  for thousands are copied into the bands and read in order. */
    struct Stroke {
        QRect rect;
        QRgb pixel;
        int picture;  ///< -1 for a solid rectangle
    };
    /** A label's picture with its top left at at. The picture is held, shared, for the labels
     *  made later may push it out of the labels' cache. */
    struct Label_Picture {
        QImage picture;
        QPoint at;
    };
    std::vector<Drawing> drawings;  ///< of the last paint, kept for their room
    std::vector<Stroke> strokes;    ///< of the last paint, in drawing order, kept for their room
    std::vector<Label_Picture> label_Pictures;  ///< of the last paint
    std::vector<int> band_Starts;   ///< where each band's parts start in band_Parts
    std::vector<int> band_Next;     ///< where the next part of each band goes, kept for its room
    std::vector<int> band_Parts;    ///< the places in strokes of each band's strokes, band by band
    PixelCover cover;               ///< of the last paint, kept for its room
    LabelCover kept_Labels;         ///< of the last paint, kept for its room
    quint64 arrivals = 0;
    Frame frame{};  ///< of the last paint
    /** The last comparison of frames: with which layer, at which counts of placing, its answer. */
    struct {
        const CueLayer *with = nullptr;
        quint64 their_Placing = 0;
        quint64 my_Placing = 0;
        bool same = false;
    } frame_Compared;
    /** Counted up whenever the frame changes or marks move: the spots of entries placed at
     *  another count are out of date. */
    quint64 placing = 1;
    /** Counted up whenever marks move: the copies of entries read at another count are out of
     *  date. */
    quint64 reading = 1;
    /** Counted up whenever a mark comes, goes, moves or changes its look; drawings were kept
     *  at kept_Revision, with their marks placed at kept_Placing, on an unscaled device or not. */
    quint64 revision = 0;
    quint64 kept_Revision = 0;
    quint64 kept_Placing = 0;
    bool kept_Unscaled = false;
    bool dirty = false;
    bool taken = false;  ///< marks were taken off since the index was brought up to date
    bool moved = false;  ///< marks moved since: every firing start and end is read again
    bool stale = true;
};
