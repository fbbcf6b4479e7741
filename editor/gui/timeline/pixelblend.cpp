/*
 * Chooses the widest back end available on the first call, trying AVX2, then SSE2, then plain;
 * later calls return that same choice.
 */
#include "pixelblend.h"

const PixelBlend &pixel_Blend()
{
    static const PixelBlend &chosen = [] () -> const PixelBlend & {
        if (const PixelBlend *eight = avx2_Pixel_Blend())
            return *eight;
        if (const PixelBlend *four = sse2_Pixel_Blend())
            return *four;
        return plain_Pixel_Blend();
    }();
    return chosen;
}
