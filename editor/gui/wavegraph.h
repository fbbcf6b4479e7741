#pragma once

#include "wavepeaks.h"

#include <qcustomplot.h>

#include <memory>

/** The pixels the painter fills for bar, unsmoothed and without a pen: those whose centres lie
 *  inside it. */
inline QRect bar_Pixels(const QRectF &bar)
{
    return QRect(QPoint(qRound(bar.left()), qRound(bar.top())), QPoint(qRound(bar.right()) - 1, qRound(bar.bottom()) - 1));
}

/** One half of the waveform strip. Where the music has more points in view than the strip has
 *  pixel columns, each column is drawn as one bar from the zero line to the column's peak: the
 *  shape the filled polygon through every point has, without a polygon of thousands of zig-zag
 *  edges, whose fill costs a scan over all of them on every pixel row; each column's peak is
 *  found from the kept peaks of blocks of points. Sparser points are drawn as the graph draws
 *  them. The bars of all columns are filled in one call. */
class WaveGraph : public QCPGraph
{
    Q_OBJECT
public:
    /** A half of the strip on the axes, drawing points whose peaks are kept in peaks, which the
     *  other half draws too. */
    WaveGraph(QCPAxis *keyAxis, QCPAxis *valueAxis, std::shared_ptr<WavePeaks> peaks);

    /** Empties the graph, with room for points more to come. */
    void clear_Points(int room);
    /** Appends points (keys ascending); where they start before the last point held they are
     *  merged in. The points are kept in place, so a waveform that comes in pieces is not copied
     *  into a larger block for each. */
    void append_Points(const QVector<double> &keys, const QVector<double> &values);

protected:
    void draw(QCPPainter *painter) override;

private:
    /** Fills bars straight into the pixels of an unscaled image, as the painter fills them with
     *  the brush; false where the device's pixels cannot be reached. */
    bool fill_Bars_In_Pixels(QCPPainter *painter, const QVector<QRectF> &bars);

    /** The graph's points, shared with its data between appends. */
    QVector<QCPGraphData> points;
    /** The peaks of the points both halves draw, taken in as they are appended. */
    std::shared_ptr<WavePeaks> peaks;
    /** How many points peaks holds. */
    int peaks_Taken = 0;
    /** The brush's colour in each pixel row of the device last painted, kept for its room. */
    QImage column;
};
