#pragma once
// The four channels of one BGRA pixel as a vector of floats, for filters that
// weigh and add whole pixels: loading 8- or 16-bit values and storing sums
// back, rounded half up and clamped to the values' range.
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane::pixel_vector {

typedef float Channels __attribute__((vector_size(16)));

#if defined(__SSE2__)
inline Channels load(const std::uint8_t* p) {
    std::int32_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero);
    return reinterpret_cast<Channels>(_mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero)));
}

inline Channels load(const std::uint16_t* p) {
    const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return reinterpret_cast<Channels>(_mm_cvtepi32_ps(_mm_unpacklo_epi16(words, _mm_setzero_si128())));
}

inline void store(Channels sum, std::uint8_t* p) {
    const __m128 clamped = _mm_min_ps(_mm_max_ps(reinterpret_cast<__m128>(sum) + _mm_set1_ps(0.5f), _mm_setzero_ps()),
                                      _mm_set1_ps(255.0f));
    const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(clamped), _mm_setzero_si128());
    const std::int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(p, &bytes, sizeof bytes);
}

inline void store(Channels sum, std::uint16_t* p) {
    const __m128 clamped = _mm_min_ps(_mm_max_ps(reinterpret_cast<__m128>(sum) + _mm_set1_ps(0.5f), _mm_setzero_ps()),
                                      _mm_set1_ps(65535.0f));
    // Signed packing saturates at 32767: shift to signed and back.
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i words = _mm_packs_epi32(_mm_sub_epi32(_mm_cvttps_epi32(clamped), bias), _mm_setzero_si128());
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_xor_si128(words, _mm_set1_epi16(static_cast<short>(0x8000))));
}
#else
template <typename Value>
inline Channels load(const Value* p) {
    return Channels{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                    static_cast<float>(p[3])};
}

template <typename Value>
inline void store(Channels sum, Value* p) {
    constexpr float top = sizeof(Value) == 1 ? 255.0f : 65535.0f;
    for (int c = 0; c < 4; ++c) p[c] = static_cast<Value>(std::clamp(sum[c] + 0.5f, 0.0f, top));
}
#endif

}  // namespace corvane::pixel_vector
