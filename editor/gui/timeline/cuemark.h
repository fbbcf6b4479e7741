#pragma once
// The drawing of one cue on the timeline, as the cue's records place it: what its layer reads,
// places and paints.

#include <QColor>
#include <QSize>
#include <QString>
#include <QtGlobal>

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
struct alignas(64) CueMark
{
    /** What a point of the plot hits of a mark, in the order they are drawn. */
    enum Part { Line1, Line2, Box, Line3, Line4, Label, Part_Count };

    // A rubber band reads every mark's box and selection and moves the marks it takes in onto
    // another layer: what it reads and writes shares the mark's first cache line.
    Cuedata_t *cue = nullptr;
    double left = 0;      ///< the box's left edge: the firing start
    double end = 0;       ///< the box's right edge, the span bar's end and the end mark
    double top = 0;       ///< also where line1 meets the box
    double bottom = 0;
    bool selected = false;

private:
    friend class LayerMarks;
    int place = 0;  ///< of its entry on its layer
    CueLayer *owner = nullptr;
    quint64 arrival = 0;

public:
    double time = 0;      ///< the time code: line1, line2 and the span bar start here
    double bar = 0;       ///< strip value of the span bar (line3)
    double end_From = 0;  ///< strip values of the end mark (line4)
    double end_To = 0;
    /** The label's size in pixels, measured whenever text is set. */
    QSize text_Size{0, 0};
    QColor colour;
    QColor fill;
    QString text;

    /** Where the label's centre stands. */
    double label_Key() const { return label_Key_Of(*this); }
    double label_Value() const { return label_Value_Of(*this); }
    CueLayer *layer() const { return owner; }
    /** SeenMark order on its layer: a mark drawn later lies over the marks drawn before it. */
    quint64 order() const { return arrival; }
    /** Asks ahead for what painting the mark reads of it: its colours and its selection. */
    void prefetch_Look() const
    {
        __builtin_prefetch(&colour);
        __builtin_prefetch(&selected);
    }
    /** Asks ahead for what a move onto another layer reads and writes of the mark: its box, its
     *  selection and its layer's bookkeeping, on its first line. */
    void prefetch_For_Move() const { __builtin_prefetch(this); }
};
