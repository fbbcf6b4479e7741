#include "labelsoverline.h"

#include <QtMath>

#include <utility>

LabelsOverLine::LabelsOverLine(QCPItemLine *line, std::vector<CueLayer *> layers, CueLabels *labels,
                               const QColor &ground)
    : QCPLayerable(line->parentPlot(), line->layer()->name())
    , line(line)
    , layers(std::move(layers))
    , painter(labels, ground, room)
{
}

bool LabelsOverLine::stale()
{
    if (device.isEmpty())
        return false;
    gather(line_Pixels());
    if (crossing.size() != painted.size())
        return true;
    for (std::size_t i = 0; i < crossing.size(); ++i)
        if (!(CueLayer::LabelUnder::of(*crossing[i]) == painted[i]))
            return true;
    return false;
}

void LabelsOverLine::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    applyAntialiasingHint(painter, mAntialiased, QCP::aeItems);
}

void LabelsOverLine::draw(QCPPainter *painter)
{
    // Unsmoothed, the plot's painter stops shifting by half a pixel, as the cue layers paint.
    painter->setAntialiasing(false);
    painter->setClipping(false);
    device = QSize(painter->device()->width(), painter->device()->height());
    unscaled = painter->deviceTransform().isIdentity();
    const QRect pixels = line_Pixels();
    gather(pixels);
    painted.clear();
    for (const SeenMark *label : crossing)
        painted.push_back(CueLayer::LabelUnder::of(*label));
    if (!crossing.empty())
        this->painter.paint(painter, pixels, {}, crossing, KeptShapes::None, nullptr);
}

QRect LabelsOverLine::line_Pixels() const
{
    // The pen is one pixel wide and the line upright: the column of pixels from one end to the other.
    // Unsmoothed, the painter puts each end on the pixel it rounds to; an end kept in the plot's
    // coordinates comes back a hair short of the whole pixel it was placed on.
    const QPointF start = line->start->pixelPosition();
    const QPointF end = line->end->pixelPosition();
    const auto pixel = [](double position) { return qFloor(position + 0.5); };
    const QRect covered(QPoint(pixel(qMin(start.x(), end.x())), pixel(qMin(start.y(), end.y()))),
                        QPoint(pixel(qMax(start.x(), end.x())), pixel(qMax(start.y(), end.y()))));
    return covered & layers.front()->marks_Clip();
}

void LabelsOverLine::gather(const QRect &pixels)
{
    crossing.clear();
    if (pixels.isEmpty())
        return;
    for (CueLayer *layer : layers)
        layer->labels_Meeting(pixels, device, unscaled, crossing);
}
