#pragma once

#include <qcustomplot.h>

/** One half of the waveform strip. Where the music has more points in view than the strip has
 *  pixel columns, each column is drawn as one bar from the zero line to the column's peak: the
 *  shape the filled polygon through every point has, without a polygon of thousands of zig-zag
 *  edges, whose fill costs a scan over all of them on every pixel row. Sparser points are drawn
 *  as the graph draws them. */
class WaveGraph : public QCPGraph
{
    Q_OBJECT
public:
    WaveGraph(QCPAxis *keyAxis, QCPAxis *valueAxis);

protected:
    void draw(QCPPainter *painter) override;
};
