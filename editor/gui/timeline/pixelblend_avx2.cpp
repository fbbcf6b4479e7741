#include "pixelblend.h"

#include <QRgb>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace {

/** Eight premultiplied pixels source painted over destination, each channel times its pixel's
 *  inverse alpha (in both 16-bit halves of its lane) as byte_Mul rounds it, in 16-bit lanes. */
__attribute__((target("avx2"))) inline __m256i over_Eight(__m256i source, __m256i inverse_Alpha, __m256i destination)
{
    const __m256i red_Blue = _mm256_set1_epi32(0x00ff00ff);
    const __m256i half = _mm256_set1_epi16(0x80);
    __m256i alpha_Green = _mm256_mullo_epi16(_mm256_srli_epi16(destination, 8), inverse_Alpha);
    __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(destination, red_Blue), inverse_Alpha);
    rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
    alpha_Green = _mm256_add_epi16(_mm256_add_epi16(alpha_Green, _mm256_srli_epi16(alpha_Green, 8)), half);
    return _mm256_add_epi8(source, _mm256_or_si256(_mm256_andnot_si256(red_Blue, alpha_Green), rb));
}

/** Eight at a time, the last few of a row through a mask. See-through box fills are most of
 *  what a crowded view blends. */
__attribute__((target("avx2"))) void fill_Over(quint32 *first, qsizetype stride, int rows, int width, quint32 pixel)
{
    const __m256i colour = _mm256_set1_epi32(int(pixel));
    const __m256i inverse_Alpha = _mm256_set1_epi16(short(255 - qAlpha(pixel)));
    const int whole = width - width % 8;
    const __m256i last_Few = _mm256_cmpgt_epi32(_mm256_set1_epi32(width % 8), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (; rows > 0; --rows, first += stride) {
        for (int x = 0; x < whole; x += 8) {
            auto *at = reinterpret_cast<__m256i *>(first + x);
            // Over clear pixels, as most of a box's inside on its layer's cleared picture, the
            // colour is the very pixel the arithmetic gives.
            const __m256i under = _mm256_loadu_si256(at);
            _mm256_storeu_si256(at, _mm256_testz_si256(under, under) ? colour : over_Eight(colour, inverse_Alpha, under));
        }
        if (whole < width) {
            auto *at = reinterpret_cast<int *>(first + whole);
            _mm256_maskstore_epi32(at, last_Few, over_Eight(colour, inverse_Alpha, _mm256_maskload_epi32(at, last_Few)));
        }
    }
}

/** The eight premultiplied pixels over destination, without a branch on what each pixel holds (a
 *  clear one leaves its pixel, an opaque one replaces it, by the same arithmetic). */
__attribute__((target("avx2"))) inline __m256i picture_Over_Eight(__m256i pixels, __m256i destination)
{
    const __m256i alpha = _mm256_srli_epi32(pixels, 24);
    const __m256i inverse_Alpha = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16)));
    return over_Eight(pixels, inverse_Alpha, destination);
}

/** Eight at a time, clear ones passed over, the last few of a row through a mask: a label's rows
 *  are a few tens of pixels wide, and thousands of them are painted. */
__attribute__((target("avx2"))) void picture_Over(quint32 *row, const quint32 *source, int width)
{
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(source + x));
        if (_mm256_testz_si256(pixels, pixels))
            continue;
        auto *at = reinterpret_cast<__m256i *>(row + x);
        _mm256_storeu_si256(at, picture_Over_Eight(pixels, _mm256_loadu_si256(at)));
    }
    if (x == width)
        return;
    const __m256i last_Few = _mm256_cmpgt_epi32(_mm256_set1_epi32(width - x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i pixels = _mm256_maskload_epi32(reinterpret_cast<const int *>(source + x), last_Few);
    if (_mm256_testz_si256(pixels, pixels))
        return;
    auto *at = reinterpret_cast<int *>(row + x);
    _mm256_maskstore_epi32(at, last_Few, picture_Over_Eight(pixels, _mm256_maskload_epi32(at, last_Few)));
}

/** Each 16-bit lane of channels times that of alpha, rounded as qPremultiply rounds it. */
__attribute__((target("avx2"))) inline __m256i times_Alpha(__m256i channels, __m256i alpha)
{
    const __m256i product = _mm256_mullo_epi16(channels, alpha);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(product, _mm256_srli_epi16(product, 8)), _mm256_set1_epi16(0x80)), 8);
}

/** Eight pixels at once, each channel times its pixel's alpha in a 16-bit lane; the alpha lane
 *  takes 255 times the alpha, which rounds to the alpha. */
__attribute__((target("avx2"))) void alpha_Fill(quint32 *row, const uchar *alphas, int width, quint32 colour)
{
    const __m256i red_Blue = _mm256_set1_epi32(int(colour & 0x00ff00ffu));
    const __m256i green_Alpha = _mm256_set1_epi32(int(((colour >> 8) & 0xffu) | 0x00ff0000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        // Each pixel's alpha in both 16-bit lanes of its 32 bits.
        const __m256i alpha = _mm256_mullo_epi32(
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(alphas + x))), _mm256_set1_epi32(0x00010001));
        const __m256i pixels =
            _mm256_or_si256(times_Alpha(red_Blue, alpha), _mm256_slli_epi16(times_Alpha(green_Alpha, alpha), 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(row + x), pixels);
    }
    sse2_Pixel_Blend()->alpha_Fill(row + x, alphas + x, width - x, colour);
}

} // namespace

const PixelBlend *avx2_Pixel_Blend()
{
    // The program is built for any x86-64: the processor is asked once.
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    static const PixelBlend blend{fill_Over, picture_Over, alpha_Fill};
    return supported ? &blend : nullptr;
}
#else
const PixelBlend *avx2_Pixel_Blend()
{
    return nullptr;
}
#endif
