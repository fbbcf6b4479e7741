#pragma once
// How the timeline draws cues: one mark per cue (its box, label, the lines to its time code and
// the span bar in the waveform strip), painted by one layerable per plot layer in the order the
// marks came onto it, culled to the visible time span through a time-sorted index, so that a
// replot and a hit test cost what is in view, not the show.

#include "cuelabels.h"
#include "cuemark.h"
#include "layermarks.h"
#include "layerpainter.h"
#include "marktimeindex.h"
#include "seenmarks.h"
#include "tiledrects.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVector>
#include <qcustomplot.h>

#include <functional>
#include <vector>

/** What the layers of a timeline find their seen marks and paint in, one after the other. */
struct LayerRooms {
    SeenRoom seen;
    PaintRoom paint;
};

/** A layerable of the timeline that paints every mark placed on its plot layer, culled to the
 *  visible time span, the later a mark came onto the layer the higher; what later marks paint
 *  over is left out. It refers to its marks without owning them and takes no mouse events
 *  itself. */
class CueLayer : public QCPLayerable
{
    Q_OBJECT

public:
    /** A layerable on the named layer of plot; strip and cue axes place the marks; labels
     *  measures and pictures their texts (not owned); the labels' plates show their boxes'
     *  fills over ground, the plot's background. It finds and paints in rooms (not owned). */
    CueLayer(QCustomPlot *plot, const QString &layer_Name, QCPAxisRect *strip, QCPAxisRect *cue_Area,
             CueLabels *labels, const QColor &ground, LayerRooms &rooms);
    /** The layer painted under this one (not owned): its labels that this layer's marks meet
     *  are painted again here, under this layer's own labels and over its lines and boxes. */
    void lie_Over(CueLayer *layer) { under = layer; }
    /** Moves mark onto this layer, over the marks on it (taking it off the one it was on, with
     *  what that layer still holds true of the mark's places, its selection read anew). */
    void add(CueMark *mark);
    /** Makes room at once for count marks more: a layer that all of a large show comes onto
     *  grows once, not step by step. */
    void reserve(int count) { marks.reserve(count); }
    /** Prepares room for count marks at once, ready for use: a selection of a whole show just
     *  read moves every mark onto the selected layer into room made while it was read. */
    void prepare_Room(int count)
    {
        marks.prepare_Room(count);
        index.prepare_Room(count);
        seen.prepare_Room(count);
    }
    /** Takes mark off this layer; a mark taken off may be deleted after the next compact(). */
    void take(CueMark *mark);
    /** mark, on this layer, moved: it is read again and placed anew, and the time index
     *  reads its times again before it is next used. */
    void moved(const CueMark *mark)
    {
        marks.changed(mark);
        index.marks_Moved();
    }
    /** mark, on this layer, changed its look (selection, text) without moving: it is read
     *  again. */
    void restyled(const CueMark *mark) { marks.changed(mark); }
    /** Marks came, went, moved or changed their look since the layer was last painted into
     *  the plot's picture, or the labels of the layer under it that it paints again differ
     *  from those it painted: what the screen shows of it is out of date. */
    bool picture_Stale();
    /** The layer's picture was painted anew from its marks as they are. */
    void picture_Drawn();
    /** Drops what take() left behind, so that taken marks may be deleted. */
    void compact();

    /** The marks whose span from the firing start to the end reaches into [from, to] seconds,
     *  in drawing order. */
    QVector<CueMark *> marks_Between(double from, double to);
    /** Every mark on the layer, in drawing order, without looking at their times. */
    QVector<CueMark *> every_Mark() const;
    int mark_Count() const { return marks.size() - marks.gone_Count(); }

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

    /** Where its boxes and labels are cut: the cue area. */
    QRect marks_Clip() const { return cue_Area->rect().translated(0, -1); }
    /** Appends to out the labels its paints show that meet pixels, in the order they are painted,
     *  as its marks stand now on a device of that size, unscaled or not: found again, labels
     *  alone, where the marks or the frame changed since they were last found. */
    void labels_Meeting(const QRect &pixels, const QSize &device, bool unscaled, std::vector<const SeenMark *> &out);

    /** A label as a paint shows it: where, what and on what plate. */
    struct LabelUnder {
        QRectF place;
        QString text;
        QRgb fill;
        bool selected;
        static LabelUnder of(const SeenMark &seen)
        {
            return {seen.label, seen.mark->text, seen.mark->fill.rgba(), seen.mark->selected};
        }
        bool operator==(const LabelUnder &other) const
        {
            return place == other.place && fill == other.fill && selected == other.selected && text == other.text;
        }
    };

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;

private:
    MarkPlacement placement() const;
    /** Brings the time index up to date with the marks that came, went or moved. */
    void prepare();
    /** Brings the seen marks up to the marks in view as place, device and clip put them: their
     *  labels alone where labels_Only, for a paint that keeps the lines and boxes or not. */
    void keep_Seen_Marks(const MarkPlacement &place, const QSize &device, const QRect &clip, bool unscaled,
                         bool labels_Only, bool shapes_Kept = true);
    /** The pieces a find for a paint that keeps the lines and boxes or not places, in the frame
     *  entered last. */
    PiecesFound pieces_For(bool shapes_Kept);
    /** The seen marks whose labels this paint shows, in the order they are painted: those of the
     *  layer under this one that this layer's marks meet, then this layer's own. */
    void gather_Labels(const MarkPlacement &place, const QSize &device, const QRect &clip, bool unscaled);
    /** Whether the labels of the layer under this one that shown_Labels starts with are those
     *  this layer's picture was painted with. */
    bool labels_Under_As_Painted() const;
    /** Places the marks in view and keeps in seen what of them is seen, the pieces as pieces says. */
    void keep_Marks_In_View(const MarkPlacement &place, const QSize &device, const QRect &clip, bool unscaled,
                            PiecesFound pieces);

    QCPAxisRect *cue_Area = nullptr;
    /** The axes that place the marks, looked up once: the plot copies a list on every look-up. */
    QCPAxis *strip_Time = nullptr;
    QCPAxis *strip_Value = nullptr;
    QCPAxis *cue_Time = nullptr;
    QCPAxis *cue_Value = nullptr;
    CueLayer *under = nullptr;
    std::vector<const SeenMark *> shown_Labels;  ///< of the last paint, kept for its room
    std::size_t labels_Under_Count = 0;          ///< of shown_Labels, those of the layer under
    TiledRects met_Pixels;  ///< this layer's lines, boxes and labels of the last paint, kept for its room
    LayerMarks marks{this};
    MarkTimeIndex index;
    SeenMarks seen;
    LayerPainter painter;
    /** What a paint drew: on what device, and the labels of the layer under this one. */
    struct Drawn {
        QSize device;
        bool unscaled = false;
        std::vector<LabelUnder> labels_Under;
    };
    Drawn last_Drawn;  ///< by the last draw(), into the plot's picture or not
    /** The changes of this layer's marks and of the layer under it when its picture was last
     *  painted, and what that paint drew. */
    struct {
        quint64 changes = 0;
        quint64 under_Changes = 0;
        Drawn drawn;
    } painted;
    /** What seen was found in: the changes of the marks, the frame, an unscaled device or not,
     *  and which pieces it holds. */
    struct SeenIn {
        quint64 changes;
        quint64 frame;
        bool unscaled;
        PiecesFound pieces;
        /** Whether the same labels were found. */
        bool labels_As(const SeenIn &other) const
        {
            return changes == other.changes && frame == other.frame && unscaled == other.unscaled;
        }
        bool operator==(const SeenIn &other) const { return labels_As(other) && pieces == other.pieces; }
    } seen_In{0, 0, false, PiecesFound::Every};
    /** The frame the painter's kept picture of the lines and boxes holds them in, as they were
     *  but for the marks' damage; 0 while it holds none. */
    quint64 kept_Frame = 0;
};
