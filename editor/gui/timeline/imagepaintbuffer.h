#pragma once
// A plot paint buffer held in an image instead of a pixmap: the timeline's cue layers paint
// straight into its pixels, where a pixmap's would have to be copied out and back each replot.

#include <QImage>
#include <qcustomplot.h>

class ImagePaintBuffer : public QCPAbstractPaintBuffer
{
public:
    ImagePaintBuffer(const QSize &size, double device_Pixel_Ratio);

    QCPPainter *startPainting() override;
    void draw(QCPPainter *painter) const override;
    void clear(const QColor &colour) override;

protected:
    void reallocateBuffer() override;

private:
    QImage buffer;
};
