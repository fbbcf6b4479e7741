#include "pixelblend.h"
#include "pixelblend_arithmetic.h"

#ifdef __SSE2__
#include <emmintrin.h>

#include <cstring>

namespace {

/** Four pixels at once, each channel as a 16-bit lane: the arithmetic of byte_Mul. */
void fill_Over(quint32 *first, qsizetype stride, int rows, int width, quint32 pixel)
{
    const __m128i colour = _mm_set1_epi32(int(pixel));
    const __m128i alpha = _mm_set1_epi16(short(255 - qAlpha(pixel)));
    const __m128i red_Blue = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    for (; rows > 0; --rows, first += stride) {
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i *>(first + x));
            __m128i alpha_Green = _mm_mullo_epi16(_mm_srli_epi16(destination, 8), alpha);
            __m128i rb = _mm_mullo_epi16(_mm_and_si128(destination, red_Blue), alpha);
            rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
            alpha_Green = _mm_add_epi16(_mm_add_epi16(alpha_Green, _mm_srli_epi16(alpha_Green, 8)), half);
            const __m128i scaled = _mm_or_si128(_mm_andnot_si128(red_Blue, alpha_Green), rb);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(first + x), _mm_add_epi8(colour, scaled));
        }
        for (; x < width; ++x)
            first[x] = pixel_arithmetic::over(pixel, first[x]);
    }
}

/** Most of a label's picture is the clear space around its letters: four clear pixels are
 *  passed over at once. */
void picture_Over(quint32 *row, const quint32 *source, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, _mm_setzero_si128())) == 0xffff)
            continue;
        for (int i = x; i < x + 4; ++i)
            row[i] = pixel_arithmetic::picture_Over(source[i], row[i]);
    }
    for (; x < width; ++x)
        row[x] = pixel_arithmetic::picture_Over(source[x], row[x]);
}

/** Four pixels at once, each channel times its pixel's alpha in a 16-bit lane, rounded as
 *  qPremultiply rounds it; the alpha lane takes 255 times the alpha, which rounds to the alpha. */
void alpha_Fill(quint32 *row, const uchar *alphas, int width, quint32 colour)
{
    const __m128i red_Blue = _mm_set1_epi32(int(colour & 0x00ff00ffu));
    const __m128i green_Alpha = _mm_set1_epi32(int(((colour >> 8) & 0xffu) | 0x00ff0000u));
    const __m128i half = _mm_set1_epi16(0x80);
    const auto times = [half](__m128i channels, __m128i alpha) {
        const __m128i product = _mm_mullo_epi16(channels, alpha);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), half), 8);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        int four;
        std::memcpy(&four, alphas + x, sizeof four);
        const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), _mm_setzero_si128());
        // Each pixel's alpha in both 16-bit lanes of its 32 bits.
        const __m128i alpha = _mm_unpacklo_epi16(bytes, bytes);
        const __m128i pixels = _mm_or_si128(times(red_Blue, alpha), _mm_slli_epi16(times(green_Alpha, alpha), 8));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row + x), pixels);
    }
    for (; x < width; ++x)
        row[x] = pixel_arithmetic::at_Alpha(colour, alphas[x]);
}

} // namespace

const PixelBlend *sse2_Pixel_Blend()
{
    static const PixelBlend blend{fill_Over, picture_Over, alpha_Fill};
    return &blend;
}
#else
const PixelBlend *sse2_Pixel_Blend()
{
    return nullptr;
}
#endif
