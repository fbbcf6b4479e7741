#pragma once
// The blending kernels of the timeline's pixel painting: Qt's raster arithmetic of painting a
// premultiplied pixel over another (source over), for runs of pixels at once. One back end per
// instruction set, each in a file of its own; the widest the processor has is chosen once.

#include <QtGlobal>

struct PixelBlend {
    /** Paints pixel (premultiplied, not opaque) over width pixels in each of rows rows, the
     *  first at first and each stride pixels after the one before: a see-through box fill. */
    void (*fill_Over)(quint32 *first, qsizetype stride, int rows, int width, quint32 pixel);
    /** Paints the width pixels of source (premultiplied) over those of row: a clear one leaves
     *  its pixel, an opaque one replaces it. */
    void (*picture_Over)(quint32 *row, const quint32 *source, int width);
    /** Writes to row the width pixels colour (opaque) takes at each alpha of alphas,
     *  premultiplied as Qt premultiplies: a label's halo. */
    void (*alpha_Fill)(quint32 *row, const uchar *alphas, int width, quint32 colour);
};

/** The kernels of the widest instructions this processor has. */
const PixelBlend &pixel_Blend();

/** The back ends: one pixel at a time, four at a time (SSE2) and eight at a time (AVX2). The
 *  wider two are null where the program is built without them. */
const PixelBlend &plain_Pixel_Blend();
const PixelBlend *sse2_Pixel_Blend();
const PixelBlend *avx2_Pixel_Blend();
