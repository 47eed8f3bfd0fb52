#include "image/yuv420.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {
namespace {

// BT.601 limited range, coefficients times 2^15 (B, G, R order as the pixels).
constexpr int SHIFT = 15;
constexpr int Y_B = 3208, Y_G = 16519, Y_R = 8414;
constexpr int U_B = 14392, U_G = -9535, U_R = -4857;
constexpr int V_B = -2340, V_G = -12052, V_R = 14392;
constexpr int Y_OFFSET = (16 << SHIFT) + (1 << (SHIFT - 1));  // 16 and rounding
// Chroma is made from the sum of four pixels: two more bits to shift away.
constexpr int CHROMA_SHIFT = SHIFT + 2;
constexpr int CHROMA_ROUNDING = 1 << (CHROMA_SHIFT - 1);

std::uint8_t luma(const std::uint8_t* p) {
    return static_cast<std::uint8_t>((Y_B * p[0] + Y_G * p[1] + Y_R * p[2] + Y_OFFSET) >> SHIFT);
}

// U and V of the four pixels summed channel by channel in `sum` (B, G, R).
std::uint8_t chroma(const int* sum, int cb, int cg, int cr) {
    const int value = ((cb * sum[0] + cg * sum[1] + cr * sum[2] + CHROMA_ROUNDING) >> CHROMA_SHIFT) + 128;
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

#if defined(__SSE2__)
// The dot products of the pixels with (b, g, r, 0): lanes 0 and 2 of madd's
// pairs added, for the two 16-bit pixels of `pixels`.
inline __m128i dot_pairs(__m128i pixels, __m128i coefficients) {
    const __m128i products = _mm_madd_epi16(pixels, coefficients);
    return _mm_add_epi32(products, _mm_srli_epi64(products, 32));
}

// Lanes 0 and 2 of a and of b as four lanes.
inline __m128i gather_even(__m128i a, __m128i b) {
    return _mm_unpacklo_epi64(_mm_shuffle_epi32(a, _MM_SHUFFLE(3, 1, 2, 0)), _mm_shuffle_epi32(b, _MM_SHUFFLE(3, 1, 2, 0)));
}

inline __m128i coefficients(int b, int g, int r) {
    return _mm_setr_epi16(static_cast<short>(b), static_cast<short>(g), static_cast<short>(r), 0,
                          static_cast<short>(b), static_cast<short>(g), static_cast<short>(r), 0);
}

// Luma of four pixels as four 32-bit lanes.
inline __m128i luma4(__m128i four, __m128i zero, __m128i coefficients_y) {
    const __m128i first = dot_pairs(_mm_unpacklo_epi8(four, zero), coefficients_y);
    const __m128i second = dot_pairs(_mm_unpackhi_epi8(four, zero), coefficients_y);
    return _mm_srai_epi32(_mm_add_epi32(gather_even(first, second), _mm_set1_epi32(Y_OFFSET)), SHIFT);
}

// Chroma of the 2 x 2 blocks of four pixels in two rows: two 32-bit lanes
// in lanes 0 and 1.
inline __m128i chroma2(__m128i top, __m128i bottom, __m128i zero, __m128i coefficients_c) {
    const __m128i left = _mm_add_epi16(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero));
    const __m128i right = _mm_add_epi16(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero));
    // Each pixel pair's two columns added: block sums in the low halves.
    const __m128i sums = _mm_unpacklo_epi64(_mm_add_epi16(left, _mm_srli_si128(left, 8)),
                                            _mm_add_epi16(right, _mm_srli_si128(right, 8)));
    const __m128i dots = dot_pairs(sums, coefficients_c);
    const __m128i two = _mm_shuffle_epi32(dots, _MM_SHUFFLE(3, 1, 2, 0));
    return _mm_add_epi32(_mm_srai_epi32(_mm_add_epi32(two, _mm_set1_epi32(CHROMA_ROUNDING)), CHROMA_SHIFT),
                         _mm_set1_epi32(128));
}
#endif

// Y of one row from pixel `x` on.
void luma_row(const std::uint8_t* row, int x, int width, std::uint8_t* y_out) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i cy = coefficients(Y_B, Y_G, Y_R);
    for (; x + 8 <= width; x += 8) {
        const __m128i a = luma4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4)), zero, cy);
        const __m128i b = luma4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4 + 16)), zero, cy);
        const __m128i words = _mm_packs_epi32(a, b);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(y_out + x), _mm_packus_epi16(words, words));
    }
#endif
    for (; x < width; ++x) y_out[x] = luma(row + static_cast<std::ptrdiff_t>(x) * 4);
}

// U and V of one pair of rows (the same row twice at an odd last row).
void chroma_row(const std::uint8_t* top, const std::uint8_t* bottom, int width, std::uint8_t* u_out,
                std::uint8_t* v_out) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i cu = coefficients(U_B, U_G, U_R);
    const __m128i cv = coefficients(V_B, V_G, V_R);
    for (; x + 8 <= width; x += 8) {
        const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x * 4));
        const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x * 4 + 16));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x * 4));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x * 4 + 16));
        const __m128i u = _mm_unpacklo_epi64(chroma2(t0, b0, zero, cu), chroma2(t1, b1, zero, cu));
        const __m128i v = _mm_unpacklo_epi64(chroma2(t0, b0, zero, cv), chroma2(t1, b1, zero, cv));
        const __m128i words = _mm_packs_epi32(u, v);
        const __m128i bytes = _mm_packus_epi16(words, words);
        const std::uint32_t u4 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
        const std::uint32_t v4 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 4)));
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&u4), 4, u_out + x / 2);
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&v4), 4, v_out + x / 2);
    }
#endif
    for (; x < width; x += 2) {
        const int right = std::min(x + 1, width - 1);
        int sum[3];
        for (int c = 0; c < 3; ++c)
            sum[c] = top[x * 4 + c] + top[right * 4 + c] + bottom[x * 4 + c] + bottom[right * 4 + c];
        u_out[x / 2] = chroma(sum, U_B, U_G, U_R);
        v_out[x / 2] = chroma(sum, V_B, V_G, V_R);
    }
}

}  // namespace

void frame_to_yuv420p(const Frame& frame, std::uint8_t* out) {
    const int width = frame.width();
    const int height = frame.height();
    const std::size_t chroma_width = static_cast<std::size_t>(width + 1) / 2;
    const std::size_t chroma_height = static_cast<std::size_t>(height + 1) / 2;
    std::uint8_t* y_plane = out;
    std::uint8_t* u_plane = out + static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::uint8_t* v_plane = u_plane + chroma_width * chroma_height;
    for (int y = 0; y < height; ++y) luma_row(frame.row(y), 0, width, y_plane + static_cast<std::size_t>(y) * width);
    for (std::size_t cy = 0; cy < chroma_height; ++cy) {
        const int top = static_cast<int>(2 * cy);
        const int bottom = std::min(top + 1, height - 1);
        chroma_row(frame.row(top), frame.row(bottom), width, u_plane + cy * chroma_width, v_plane + cy * chroma_width);
    }
}

}  // namespace corvane
