// Two point groups at a time: the SSE2 point pipeline (span_fill.cpp,
// FillPoints of modulated bilinear RGB565) with each half of a 256-bit
// register holding one group, laid out as the SSE2 registers hold it, so
// that every lane does the same float operations and integer operations
// with the same results (unsigned packs and compares where SSE2 moves values
// down by 32768 to use signed ones).
//
// Groups go in chunks, in two passes as there: first what each pair of
// groups needs that no pixel in the target changes (divide, texel
// positions and weights, depths, addresses, colour factors), asking the
// cache for the texels; then the pairs in order. Within a pair the depth
// test of the second group follows the first group's depth stores and its
// colours are stored after the first group's, so a pixel both groups share
// ends as if they were drawn one after the other.
#include <algorithm>
#include <cstddef>

#include "core/errors.h"
#include "platform/raster/avx2_sampling.h"
#include "platform/raster/points_avx2.h"

namespace platform::raster {
namespace {

constexpr int kBits = 7;  // weight bits, as the SSE2 path's for modulated texels

// Everything the second pass needs of a pair of groups: the lower half of
// each register (or the first four lanes) is the first group, the upper half
// the second.
struct PairPlan {
  __m256i wu, wv;               // weights x 256, each group's four twice per half
  __m256i factor_rg, factor_b;  // diffuse channel + 1: red | green, blue
  __m128i depth;                // 16-bit depths, both groups
  alignas(32) std::uint32_t entry[8];
  alignas(32) std::int32_t colour_at[8], depth_at[8];  // pixel offsets into the buffers
};

// Two groups' four-lane fields in one register.
MARIONETTE_INLINE __m256 Floats(const float (&first)[4], const float (&second)[4]) {
  return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(first)), _mm_load_ps(second), 1);
}

MARIONETTE_INLINE __m256i Ints(const std::int32_t (&first)[4], const std::int32_t (&second)[4]) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(first))),
      _mm_load_si128(reinterpret_cast<const __m128i*>(second)), 1);
}

// The diffuse factors of two groups (channel + 1, so that 255 multiplies
// by exactly one): red | green lanes and blue lanes per half.
MARIONETTE_INLINE void SplitDiffuse(std::uint32_t first, std::uint32_t second, PairPlan& plan) {
  const __m256i argb = _mm256_setr_epi32(static_cast<int>(first), 0, 0, 0, static_cast<int>(second), 0, 0, 0);
  // 16-bit lanes b, g, r, a of each group, plus one.
  const __m256i plus_one =
      _mm256_add_epi16(_mm256_unpacklo_epi8(argb, _mm256_setzero_si256()), _mm256_set1_epi16(1));
  const __m256i red_green = _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 2, 3, 2, 3, 2, 3, 2, 3,  //
                                             4, 5, 4, 5, 4, 5, 4, 5, 2, 3, 2, 3, 2, 3, 2, 3);
  plan.factor_rg = _mm256_shuffle_epi8(plus_one, red_green);
  const __m256i blue = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,  //
                                        0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1);
  plan.factor_b = _mm256_shuffle_epi8(plus_one, blue);
}

// The first pass for two groups (the same one twice for an odd last group).
template <DepthMode kDepth>
MARIONETTE_INLINE void PlanPair(const Sampler<kBits>& sampler, const Target& target, const PointGroup& first,
                                const PointGroup& second, PairPlan& plan) {
  const __m256 w = _mm256_div_ps(_mm256_set1_ps(1.0f), Floats(first.rhw, second.rhw));
  const __m256 u = _mm256_mul_ps(Floats(first.u_rhw, second.u_rhw), w);
  const __m256 v = _mm256_mul_ps(Floats(first.v_rhw, second.v_rhw), w);
  const Axis x = TexelAxis<kBits>(u, sampler.u_scale, sampler.u_last);
  const Axis y = TexelAxis<kBits>(v, sampler.v_scale, sampler.v_last);
  const __m256i entries = sampler.Entries(x, y);
  _mm256_store_si256(reinterpret_cast<__m256i*>(plan.entry), entries);
  // Two entries per move out of the register (never negative: no sign extension).
  const auto prefetch = [quads = sampler.quads](std::uint64_t pair) {
    _mm_prefetch(reinterpret_cast<const char*>(quads + (pair & 0xFFFFFFFF)), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(quads + (pair >> 32)), _MM_HINT_T0);
  };
  const __m128i low = _mm256_castsi256_si128(entries), high = _mm256_extracti128_si256(entries, 1);
  prefetch(static_cast<std::uint64_t>(_mm_cvtsi128_si64(low)));
  prefetch(static_cast<std::uint64_t>(_mm_extract_epi64(low, 1)));
  prefetch(static_cast<std::uint64_t>(_mm_cvtsi128_si64(high)));
  prefetch(static_cast<std::uint64_t>(_mm_extract_epi64(high, 1)));
  plan.wu = LerpWeights(x);
  plan.wv = LerpWeights(y);
  SplitDiffuse(first.diffuse, second.diffuse, plan);

  const __m256i column = Ints(first.x, second.x), row = Ints(first.y, second.y);
  const auto offsets = [&](int pitch, std::int32_t (&out)[8]) {
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(row, _mm256_set1_epi32(pitch)), column);
    _mm256_store_si256(reinterpret_cast<__m256i*>(out), at);
  };
  offsets(target.pitch, plan.colour_at);
  if constexpr (kDepth != DepthMode::Off) {
    offsets(target.depth_pitch, plan.depth_at);
    const __m256i depth = _mm256_cvtps_epi32(_mm256_mul_ps(Floats(first.z, second.z), _mm256_set1_ps(kDepthScale)));
    plan.depth = PackTo16(_mm256_srai_epi32(depth, 14));
  }
}

// Pixels at offsets at[0] to at[3] of a buffer, in 16-bit lanes 0 to 3.
MARIONETTE_INLINE __m128i Gather(const std::uint16_t* buffer, const std::int32_t* at) {
  __m128i v = _mm_cvtsi32_si128(buffer[at[0]]);
  v = _mm_insert_epi16(v, buffer[at[1]], 1);
  v = _mm_insert_epi16(v, buffer[at[2]], 2);
  return _mm_insert_epi16(v, buffer[at[3]], 3);
}

// Lanes 0 to 3 to offsets at[0] to at[3] (a lane repeating another holds its value).
MARIONETTE_INLINE void Scatter(std::uint16_t* buffer, const std::int32_t* at, __m128i v) {
  buffer[at[0]] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 0));
  buffer[at[1]] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 1));
  buffer[at[2]] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 2));
  buffer[at[3]] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 3));
}

// Depth test (and writes) of one group of a pair (`half` 0 or 1); gives
// which of its pixels pass, in 16-bit lanes 0 to 3.
template <DepthMode kDepth>
MARIONETTE_INLINE __m128i TestDepth(const Target& target, const PairPlan& plan, int half) {
  const __m128i four_lanes = _mm_setr_epi16(-1, -1, -1, -1, 0, 0, 0, 0);
  if constexpr (kDepth == DepthMode::Off) {
    return four_lanes;
  } else {
    const std::int32_t* at = plan.depth_at + 4 * half;
    const __m128i units = half == 0 ? plan.depth : _mm_unpackhi_epi64(plan.depth, plan.depth);
    const __m128i stored = Gather(target.depth, at);
    const __m128i pass = _mm_and_si128(_mm_cmpeq_epi16(_mm_min_epu16(units, stored), units), four_lanes);
    if constexpr (kDepth == DepthMode::TestWrite) {
      if (_mm_movemask_epi8(pass) != 0) Scatter(target.depth, at, Select(pass, units, stored));
    }
    return pass;
  }
}

// The eight pixels' filtered, modulated colour as RGB565, lanes 0 to 3 of
// each half; the SSE2 path's modulation and packing.
MARIONETTE_INLINE __m256i Shade(const std::uint64_t* quads, const PairPlan& plan) {
  const Filtered colour = Filter(Fetch(quads, plan.entry), plan.wu, plan.wv);
  const __m256i rg_lit = _mm256_srli_epi16(_mm256_mullo_epi16(colour.rg, plan.factor_rg), 8);
  const __m256i blue_lit = _mm256_srli_epi16(_mm256_mullo_epi16(colour.blue, plan.factor_b), 8);
  const __m256i red565 = _mm256_slli_epi16(_mm256_and_si256(rg_lit, _mm256_set1_epi16(0xF8)), 8);
  const __m256i green565 =
      _mm256_slli_epi16(_mm256_and_si256(_mm256_srli_si256(rg_lit, 8), _mm256_set1_epi16(0xFC)), 3);
  return _mm256_or_si256(_mm256_or_si256(red565, green565), _mm256_srli_epi16(blue_lit, 3));
}

// The colours of one group of a pair (`half` 0 or 1) where its pixels pass.
MARIONETTE_INLINE void StoreColour(const Target& target, const PairPlan& plan, int half, __m128i pass,
                                   __m128i pixels) {
  const int mask = _mm_movemask_epi8(pass);
  if (mask == 0) return;
  const std::int32_t* at = plan.colour_at + 4 * half;
  Scatter(target.pixels, at, mask == 0xFF ? pixels : Select(pass, pixels, Gather(target.pixels, at)));
}

// Pixel offsets are 32-bit lanes: exact for buffers of up to 2^31 pixels
// (the device's largest surface has 2^24).
MARIONETTE_INLINE void CheckOffsetsFit(const Target& target, DepthMode depth) {
  const auto fits = [&target](int pitch) {
    return static_cast<std::int64_t>(pitch) * target.height <= std::int64_t{1} << 31;
  };
  if (!fits(target.pitch) || (depth != DepthMode::Off && !fits(target.depth_pitch))) {
    throw core::Overflow("a target of more than 2^31 pixels for the AVX2 point pipeline");
  }
}

template <DepthMode kDepth>
void FillPoints(const SpanContext& context, const PointGroup* groups, int count) {
  const Target& target = context.target;
  CheckOffsetsFit(target, kDepth);
  const Sampler<kBits> sampler(context.texture);
  constexpr int kChunkPairs = 8;
  PairPlan plans[kChunkPairs];
  for (int chunk = 0; chunk < count; chunk += 2 * kChunkPairs) {
    const int chunk_groups = std::min(2 * kChunkPairs, count - chunk);
    const PointGroup* first = groups + chunk;
    // An odd last group is paired with itself; only its first half is drawn.
    for (int i = 0, g = 0; g < chunk_groups; ++i, g += 2) {
      PlanPair<kDepth>(sampler, target, first[g], first[std::min(g + 1, chunk_groups - 1)], plans[i]);
    }
    for (int i = 0, g = 0; g < chunk_groups; ++i, g += 2) {
      const PairPlan& plan = plans[i];
      const bool both = g + 1 < chunk_groups;
      const __m128i pass_first = TestDepth<kDepth>(target, plan, 0);
      const __m128i pass_second = both ? TestDepth<kDepth>(target, plan, 1) : _mm_setzero_si128();
      if (_mm_movemask_epi8(_mm_or_si128(pass_first, pass_second)) == 0) continue;  // all hidden
      const __m256i pixels = Shade(sampler.quads, plan);
      StoreColour(target, plan, 0, pass_first, _mm256_castsi256_si128(pixels));
      StoreColour(target, plan, 1, pass_second, _mm256_extracti128_si256(pixels, 1));
    }
  }
}

}  // namespace

PointFunction Avx2ModulatedBilinearRgb565Points(DepthMode depth) {
  switch (depth) {
    case DepthMode::Off: return FillPoints<DepthMode::Off>;
    case DepthMode::Test: return FillPoints<DepthMode::Test>;
    case DepthMode::TestWrite: break;
  }
  return FillPoints<DepthMode::TestWrite>;
}

}  // namespace platform::raster
