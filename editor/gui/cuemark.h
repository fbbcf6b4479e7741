#pragma once
// How the timeline draws cues: one mark per cue (its box, label, the lines to its time code and
// the span bar in the waveform strip), painted by one layerable per plot layer that keeps its
// marks sorted by time, so that a replot and a hit test cost what is in view, not the show.

#include <QColor>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <QVector>
#include <qcustomplot.h>

#include <limits>

struct Cuedata_t;
class CueLayer;

/** The drawing of one cue, in plot coordinates: times in seconds, the box's top and bottom in
 *  cue-area units, the span bar's values in waveform-strip units. Owned by the timeline alone;
 *  layers only refer to it. */
struct CueMark
{
    /** What a point of the plot hits of a mark. */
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
    quint64 serial = 0;   ///< drawing order: of two equally near marks the older is hit

    /** The layer's drawing and hit tests of this mark, cached for its text. */
    QSize text_Size;
    QStaticText static_Text;

    /** Where the label's centre stands: the middle of the box. */
    double label_Key() const { return (left + end) / 2; }
    double label_Value() const { return (top + bottom) / 2; }
    CueLayer *layer() const { return owner; }

private:
    friend class CueLayer;
    CueLayer *owner = nullptr;
    int stamp = 0;
};

/** A layerable of the timeline that paints every mark placed on its plot layer, culled to the
 *  visible time span through a time-sorted index. It refers to its marks without owning them and
 *  takes no mouse events itself. */
class CueLayer : public QCPLayerable
{
    Q_OBJECT

public:
    /** A layerable on the named layer of plot; strip and cue axes place the marks. */
    CueLayer(QCustomPlot *plot, const QString &layer_Name, QCPAxisRect *strip, QCPAxisRect *cue_Area);
    /** Moves mark onto this layer (taking it off the one it was on). */
    void add(CueMark *mark);
    /** Takes mark off this layer; a mark taken off may be deleted after the next compact(). */
    void take(CueMark *mark);
    /** The marks moved: the index is rebuilt before the next use. */
    void invalidate() { dirty = true; }
    /** Drops what take() left behind, so that taken marks may be deleted. */
    void compact();

    /** The marks whose span from the firing start to the end reaches into [from, to] seconds. */
    QVector<CueMark *> marks_Between(double from, double to);
    int mark_Count();

    /** The label's font and text size, set up for mark's text. */
    void prepare_Text(CueMark *mark) const;
    /** The pixel rectangle of mark's label. */
    QRectF label_Rect(const CueMark *mark) const;
    /** Pixel distance from pos to part of mark, as the plot's items measure it (a filled box
     *  or a label counts as near inside it); -1 where the part is clipped away at pos. */
    double distance(const CueMark *mark, CueMark::Part part, const QPointF &pos) const;

    double selectTest(const QPointF &, bool, QVariant * = nullptr) const override { return -1; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;

private:
    struct Entry {
        CueMark *mark;
        int stamp;
    };
    /** What the marks drawn after a mark leave to be seen of it. */
    struct Sight {
        double lines_From = -std::numeric_limits<double>::max();  ///< pixel row its tie lines show below
        bool label = true;
    };
    void prepare();
    /** In a dense unsmoothed view: the labels that overlap a later label, unreadable under it,
     *  and where plot pixels are device pixels, the tie lines that later tie lines of their pixel
     *  column paint over. */
    QVector<Sight> sights(const QVector<CueMark *> &marks, const QRectF &cue_View, bool device_Pixels) const;
    void draw_Mark(QCPPainter *painter, const CueMark *mark, const QRectF &cue_View, const Sight &sight);
    QPointF strip_Point(double key, double value) const;
    QPointF cue_Point(double key, double value) const;

    QCPAxisRect *cue_Area = nullptr;
    /** The axes that place the marks, looked up once: the plot copies a list on every look-up. */
    QCPAxis *strip_Time = nullptr;
    QCPAxis *strip_Value = nullptr;
    QCPAxis *cue_Time = nullptr;
    QCPAxis *cue_Value = nullptr;
    QFont label_Font;
    QVector<Entry> entries;
    QVector<double> reach;  ///< the latest end among the entries up to each one
    bool dirty = false;
};
