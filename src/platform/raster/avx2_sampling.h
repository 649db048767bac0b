#pragma once
// Sampling helpers of the AVX2 pixel paths (span_fill_avx2.cpp,
// points_avx2.cpp). Include this only from files compiled for AVX2: its
// functions have internal linkage, so no other file can pick up a copy.
#include <immintrin.h>

#include <cstdint>

#include "platform/raster/raster.h"

#define MARIONETTE_INLINE [[gnu::always_inline]] inline

namespace platform::raster {
namespace {

constexpr float kDepthScale = 65535.0f * 16384.0f;  // as the SSE2 path's

MARIONETTE_INLINE __m128i Select(__m128i mask, __m128i if_set, __m128i if_clear) {
  return _mm_blendv_epi8(if_clear, if_set, mask);
}

// Eight 32-bit lanes to eight 16-bit ones, in order, saturating to 0..65535
// as the SSE2 path's signed pack of the lanes moved down by 32768 does.
MARIONETTE_INLINE __m128i PackTo16(__m256i v) {
  const __m256i packed = _mm256_packus_epi32(v, v);  // per half: lanes 0-3 twice
  return _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08));
}

// Fixed-point texel positions (kBits fraction bits) of bilinear footprints'
// first texel centres; `last` is the wrapping mask.
struct Axis {
  __m256i texel, weight;
};

template <int kBits>
MARIONETTE_INLINE Axis TexelAxis(__m256 coordinate, __m256 scale, __m256i last) {
  const __m256 half = _mm256_set1_ps(float(1 << (kBits - 1)) + 0.5f);
  const __m256i position = _mm256_cvtps_epi32(_mm256_sub_ps(_mm256_mul_ps(coordinate, scale), half));
  return {_mm256_and_si256(_mm256_srai_epi32(position, kBits), last),
          _mm256_and_si256(position, _mm256_set1_epi32((1 << kBits) - 1))};
}

// A power-of-two texture in registers, for positions of kBits fraction bits.
template <int kBits>
struct Sampler {
  const std::uint64_t* quads;
  __m256 u_scale, v_scale;
  __m256i u_last, v_last, row_entries, first_entry;

  explicit Sampler(const TextureView& t)
      : quads(t.quads),
        u_scale(_mm256_set1_ps(float(1 << kBits) * float(t.width))),
        v_scale(_mm256_set1_ps(float(1 << kBits) * float(t.height))),
        u_last(_mm256_set1_epi32(t.width - 1)),
        v_last(_mm256_set1_epi32(t.height - 1)),
        row_entries(_mm256_set1_epi32((t.width + 1) << 16 | 1)),
        first_entry(_mm256_set1_epi32(t.width + 2)) {}

  // The quad table entries of eight footprints.
  MARIONETTE_INLINE __m256i Entries(const Axis& x, const Axis& y) const {
    const __m256i packed = _mm256_or_si256(x.texel, _mm256_slli_epi32(y.texel, 16));
    return _mm256_add_epi32(_mm256_madd_epi16(packed, row_entries), first_entry);
  }
};

// ---- bilinear RGB565 with 7-bit weights, as the SSE2 path's Filter --------
// Each half of a register holds four pixels as an SSE2 register holds them.

// Weights x 256 as Lerp takes them, each half's four twice.
MARIONETTE_INLINE __m256i LerpWeights(const Axis& axis) {
  const __m256i w32 = _mm256_slli_epi32(axis.weight, 8);
  return _mm256_packs_epi32(w32, w32);
}

// a + (b - a) x w / 128 per 16-bit lane, as the SSE2 path's Lerp.
MARIONETTE_INLINE __m256i Lerp(__m256i a, __m256i b, __m256i w256) {
  const __m256i twice_difference = _mm256_slli_epi16(_mm256_sub_epi16(b, a), 1);
  return _mm256_add_epi16(a, _mm256_mulhi_epi16(twice_difference, w256));
}

struct Rgb {
  __m256i r, g, b;
};

// RGB565 channels in 0..255 (their top bits).
MARIONETTE_INLINE Rgb Decode(__m256i t) {
  return {_mm256_and_si256(_mm256_srli_epi16(t, 8), _mm256_set1_epi16(0xF8)),
          _mm256_and_si256(_mm256_srli_epi16(t, 3), _mm256_set1_epi16(0xFC)),
          _mm256_and_si256(_mm256_slli_epi16(t, 3), _mm256_set1_epi16(0xF8))};
}

// Footprints of eight pixels: q[i] holds pixel i's in the lower half and
// pixel 4 + i's in the upper one.
struct Footprints {
  __m256i q[4];
};

MARIONETTE_INLINE Footprints Fetch(const std::uint64_t* quads, const std::uint32_t (&entry)[8]) {
  Footprints f;
  for (int i = 0; i < 4; ++i) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(quads + entry[i]));
    const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(quads + entry[4 + i]));
    f.q[i] = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
  }
  return f;
}

// Red | green of each half's four pixels, and blue in lanes 0 to 3 of each half.
struct Filtered {
  __m256i rg, blue;
};

MARIONETTE_INLINE Filtered Filter(const Footprints& f, __m256i wu, __m256i wv) {
  const __m256i q01 = _mm256_unpacklo_epi16(f.q[0], f.q[1]);
  const __m256i q23 = _mm256_unpacklo_epi16(f.q[2], f.q[3]);
  const Rgb t = Decode(_mm256_unpacklo_epi32(q01, q23)), b = Decode(_mm256_unpackhi_epi32(q01, q23));
  const __m256i r = Lerp(t.r, b.r, wv), g = Lerp(t.g, b.g, wv), bl = Lerp(t.b, b.b, wv);
  return {Lerp(_mm256_unpacklo_epi64(r, g), _mm256_unpackhi_epi64(r, g), wu),
          Lerp(bl, _mm256_unpackhi_epi64(bl, bl), wu)};
}

}  // namespace
}  // namespace platform::raster
