/*
 * Blends one pixel at a time with the shared pixel arithmetic; pixel_Blend falls back on these
 * kernels when neither the AVX2 nor the SSE2 back end is present.
 */
#include "pixelblend.h"
#include "pixelblend_arithmetic.h"

namespace {

void fill_Over(quint32 *first, qsizetype stride, int rows, int width, quint32 pixel)
{
    for (; rows > 0; --rows, first += stride)
        for (int x = 0; x < width; ++x)
            first[x] = pixel_arithmetic::over(pixel, first[x]);
}

void picture_Over(quint32 *row, const quint32 *source, int width)
{
    for (int x = 0; x < width; ++x)
        row[x] = pixel_arithmetic::picture_Over(source[x], row[x]);
}

void alpha_Fill(quint32 *row, const uchar *alphas, int width, quint32 colour)
{
    for (int x = 0; x < width; ++x)
        row[x] = pixel_arithmetic::at_Alpha(colour, alphas[x]);
}

} // namespace

const PixelBlend &plain_Pixel_Blend()
{
    // A function-local static, so the reference pixel_Blend keeps stays valid for the rest of the
    // program.
    static const PixelBlend blend{fill_Over, picture_Over, alpha_Fill};
    return blend;
}
