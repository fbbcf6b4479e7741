#pragma once
// The arithmetic every blending back end shares, one pixel at a time, as Qt's painter rounds it.

#include <QRgb>
#include <QtGlobal>

namespace pixel_arithmetic {

/** x's four 8-bit channels times a / 255, rounded as Qt's painter rounds them. */
inline quint32 byte_Mul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

/** The premultiplied pixel source painted over destination. */
inline quint32 over(quint32 source, quint32 destination)
{
    return source + byte_Mul(destination, 255 - qAlpha(source));
}

/** colour (opaque) at alpha, premultiplied as Qt premultiplies it. */
inline quint32 at_Alpha(quint32 colour, quint32 alpha)
{
    return qPremultiply((colour & 0x00ffffffu) | (alpha << 24));
}

/** A picture's pixel painted over destination: an opaque one replaces it, a clear one leaves it. */
inline quint32 picture_Over(quint32 pixel, quint32 destination)
{
    if (pixel >= 0xff000000u)
        return pixel;
    return pixel ? over(pixel, destination) : destination;
}

} // namespace pixel_arithmetic
