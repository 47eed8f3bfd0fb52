#include "image/yuv420.h"

#include <algorithm>
#include <cstddef>

#include "image/simd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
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

// U and V of one pair of rows (the same row twice at an odd last row) from
// pixel `x` (even) on.
void chroma_row(const std::uint8_t* top, const std::uint8_t* bottom, int x, int width, std::uint8_t* u_out,
                std::uint8_t* v_out) {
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

#if defined(__x86_64__)
CORVANE_TARGET_AVX2 inline __m256i coefficients8(int b, int g, int r) {
    const __m128i four = coefficients(b, g, r);
    return _mm256_broadcastsi128_si256(four);
}

// Dot products of eight pixels with (b, g, r, 0), in order: madd pairs each
// pixel's (B, G) and (R, 0) products, the horizontal add joins them.
CORVANE_TARGET_AVX2 inline __m256i dots8(__m256i low_pixels, __m256i high_pixels, __m256i c) {
    return _mm256_hadd_epi32(_mm256_madd_epi16(low_pixels, c), _mm256_madd_epi16(high_pixels, c));
}

CORVANE_TARGET_AVX2 inline __m256i luma8(__m256i pixels, __m256i cy) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i sums = dots8(_mm256_unpacklo_epi8(pixels, zero), _mm256_unpackhi_epi8(pixels, zero), cy);
    return _mm256_srai_epi32(_mm256_add_epi32(sums, _mm256_set1_epi32(Y_OFFSET)), SHIFT);
}

// Two sets of eight 32-bit values as sixteen bytes: a's eight, then b's.
// The packs work within 128-bit halves; the permutation puts the four-byte
// groups back in order.
CORVANE_TARGET_AVX2 inline __m128i bytes16(__m256i a, __m256i b) {
    const __m256i words = _mm256_packs_epi32(a, b);
    const __m256i quarters = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, words), quarters));
}

// U or V of the eight 2 x 2 blocks of sixteen columns, from the columns'
// two-row sums (low0/high0: columns 0..7 as unpacked, low1/high1: 8..15).
CORVANE_TARGET_AVX2 inline __m256i chroma8(__m256i low0, __m256i high0, __m256i low1, __m256i high1, __m256i c) {
    // Neighbouring columns added: blocks 0 1 4 5 | 2 3 6 7, put in order.
    const __m256i sums = _mm256_hadd_epi32(dots8(low0, high0, c), dots8(low1, high1, c));
    const __m256i values = _mm256_add_epi32(
        _mm256_srai_epi32(_mm256_add_epi32(sums, _mm256_set1_epi32(CHROMA_ROUNDING)), CHROMA_SHIFT),
        _mm256_set1_epi32(128));
    return _mm256_permutevar8x32_epi32(values, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
}

// The same sums as above, sixteen pixels of two rows at a time in 256-bit
// registers: both rows' Y (the bottom row's only when `y_bottom` is given)
// and their U and V, so that each row is read once. Returns the first pixel
// left for the narrower paths.
CORVANE_TARGET_AVX2 int row_pair_avx2(const std::uint8_t* top, const std::uint8_t* bottom, int width, std::uint8_t* y_top,
                               std::uint8_t* y_bottom, std::uint8_t* u_out, std::uint8_t* v_out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i cy = coefficients8(Y_B, Y_G, Y_R);
    const __m256i cu = coefficients8(U_B, U_G, U_R);
    const __m256i cv = coefficients8(V_B, V_G, V_R);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i t0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + x * 4));
        const __m256i t1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + x * 4 + 32));
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + x * 4));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + x * 4 + 32));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y_top + x), bytes16(luma8(t0, cy), luma8(t1, cy)));
        if (y_bottom) _mm_storeu_si128(reinterpret_cast<__m128i*>(y_bottom + x), bytes16(luma8(b0, cy), luma8(b1, cy)));

        // Each column's two rows added.
        const __m256i low0 = _mm256_add_epi16(_mm256_unpacklo_epi8(t0, zero), _mm256_unpacklo_epi8(b0, zero));
        const __m256i high0 = _mm256_add_epi16(_mm256_unpackhi_epi8(t0, zero), _mm256_unpackhi_epi8(b0, zero));
        const __m256i low1 = _mm256_add_epi16(_mm256_unpacklo_epi8(t1, zero), _mm256_unpacklo_epi8(b1, zero));
        const __m256i high1 = _mm256_add_epi16(_mm256_unpackhi_epi8(t1, zero), _mm256_unpackhi_epi8(b1, zero));
        // U's eight bytes, then V's.
        const __m128i uv = bytes16(chroma8(low0, high0, low1, high1, cu), chroma8(low0, high0, low1, high1, cv));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u_out + x / 2), uv);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(v_out + x / 2), _mm_srli_si128(uv, 8));
    }
    return x;
}

#endif

}  // namespace

void frame_to_yuv420p(const Frame& frame, std::uint8_t* out) {
    const int width = frame.width();
    const int height = frame.height();
    const std::size_t chroma_width = static_cast<std::size_t>(width + 1) / 2;
    const std::size_t chroma_height = static_cast<std::size_t>(height + 1) / 2;
    std::uint8_t* y_plane = out;
    std::uint8_t* u_plane = out + static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::uint8_t* v_plane = u_plane + chroma_width * chroma_height;
    // Row pair by row pair: each row's luma and the pair's chroma while the rows are at hand.
    for (std::size_t cy = 0; cy < chroma_height; ++cy) {
        const int top = static_cast<int>(2 * cy);
        const int bottom = std::min(top + 1, height - 1);
        std::uint8_t* y_top = y_plane + static_cast<std::size_t>(top) * width;
        std::uint8_t* y_bottom = bottom != top ? y_plane + static_cast<std::size_t>(bottom) * width : nullptr;
        std::uint8_t* u_out = u_plane + cy * chroma_width;
        std::uint8_t* v_out = v_plane + cy * chroma_width;
        int x = 0;
#if defined(__x86_64__)
        if (cpu_has_avx2()) x = row_pair_avx2(frame.row(top), frame.row(bottom), width, y_top, y_bottom, u_out, v_out);
#endif
        luma_row(frame.row(top), x, width, y_top);
        if (y_bottom) luma_row(frame.row(bottom), x, width, y_bottom);
        chroma_row(frame.row(top), frame.row(bottom), x, width, u_out, v_out);
    }
}

}  // namespace corvane
