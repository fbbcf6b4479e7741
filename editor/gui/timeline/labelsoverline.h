#pragma once

#include "cuelayer.h"
#include "layerpainter.h"

#include <QColor>
#include <QRect>
#include <qcustomplot.h>

#include <vector>

/** Paints again, over a line of its plot layer, the labels of the cue layers that the line
 *  crosses, cut to the line's pixels: the line lies under every label, as the cues' own lines
 *  do, while it moves on a layer of its own that is painted alone. */
class LabelsOverLine : public QCPLayerable
{
    Q_OBJECT

public:
    /** On line's layer, after it; layers are the cue layers (not owned), the lowest first; labels
     *  and ground as the layers have them. */
    LabelsOverLine(QCPItemLine *line, std::vector<CueLayer *> layers, CueLabels *labels, const QColor &ground);
    /** Whether the labels the line crosses differ from those painted over it last: the cue
     *  layers were painted again with other labels there. */
    bool stale();

    double selectTest(const QPointF &, bool, QVariant * = nullptr) const override { return -1; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;

private:
    /** The pixels the line's one-pixel pen covers, cut to where the layers show labels. */
    QRect line_Pixels() const;
    /** The labels of the layers that meet pixels, as painted: the lowest layer's first. */
    void gather(const QRect &pixels);

    QCPItemLine *line;
    std::vector<CueLayer *> layers;
    PaintRoom room;
    LayerPainter painter;
    std::vector<const SeenMark *> crossing;           ///< of the last gather, kept for its room
    std::vector<CueLayer::LabelUnder> painted;        ///< by the last paint
    QSize device;                                     ///< of the last paint
    bool unscaled = false;
};
