#include "imagepaintbuffer.h"

#include "shell/widevectors.h"

ImagePaintBuffer::ImagePaintBuffer(const QSize &size, double device_Pixel_Ratio)
    : QCPAbstractPaintBuffer(size, device_Pixel_Ratio)
{
    reallocateBuffer();
}

QCPPainter *ImagePaintBuffer::startPainting()
{
    // As the plot's own pixmap buffers start their painters.
    auto *painter = new QCPPainter(&buffer);
    painter->setRenderHint(QPainter::Antialiasing);
    return painter;
}

void ImagePaintBuffer::draw(QCPPainter *painter) const
{
    if (!painter || !painter->isActive())
        return;
    // The widget's background was just filled: Qt blends the picture over it with SSE.
    clear_Wide_Vector_Halves();
    painter->drawImage(0, 0, buffer);
}

void ImagePaintBuffer::clear(const QColor &colour)
{
    buffer.fill(colour);
}

void ImagePaintBuffer::reallocateBuffer()
{
    setInvalidated();
    buffer = QImage(mSize * mDevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(mDevicePixelRatio);
}
