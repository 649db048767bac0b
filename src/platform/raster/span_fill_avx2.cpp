// Eight pixels at a time: the SSE2 spans of unmodulated bilinear RGB565
// (span_fill.cpp: FilterBilinearRgb565 straight to the target, Filter and
// the additive blend onto it) in 256-bit registers. Every lane does the same
// float operations as there and integer operations with the same results
// (unsigned packs and compares where SSE2 moves values down by 32768 to use
// signed ones); the attributes are stepped as there too (each half of a
// register is one four-pixel group, the upper one step of four ahead of the
// lower), so the pixels are equal. Added spans skip what adds nothing: eight
// black footprints, or a whole span facing the screen along a black row of
// the quad table (the title's black bands), where only its depths are
// written. Compiled for AVX2, as points_avx2.cpp is; what both use is in
// avx2_sampling.h.
#include <algorithm>
#include <cstddef>

#include "platform/raster/avx2_sampling.h"
#include "platform/raster/span_fill_avx2.h"

namespace platform::raster {
namespace {

// Weight bits: 5 straight to RGB565; 7 where texels are added to the
// target, as the SSE2 path filters those.
constexpr int BitsFor(bool add) { return add ? 7 : 5; }

// Pixels 0 to n - 1 (n <= 8) of a row in 16-bit lanes, the others zero.
// Fewer than eight (only at a span's end) go as masked loads and stores of
// whole 32-bit pairs and the odd last pixel on its own: nothing past the
// row's end is touched.
MARIONETTE_INLINE __m128i PairsBelow(int n) {
  return _mm_cmpgt_epi32(_mm_set1_epi32(n / 2), _mm_setr_epi32(0, 1, 2, 3));
}

MARIONETTE_INLINE __m128i Load8(const std::uint16_t* p, int n) {
  if (n == 8) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i v = _mm_maskload_epi32(reinterpret_cast<const int*>(p), PairsBelow(n));
  if (n % 2 != 0) {
    const __m128i last = _mm_cmpeq_epi16(_mm_set1_epi16(static_cast<short>(n - 1)),
                                         _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
    v = _mm_or_si128(v, _mm_and_si128(last, _mm_set1_epi16(static_cast<short>(p[n - 1]))));
  }
  return v;
}

MARIONETTE_INLINE void Store8(std::uint16_t* p, int n, __m128i v) {
  if (n == 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    return;
  }
  _mm_maskstore_epi32(reinterpret_cast<int*>(p), PairsBelow(n), v);
  if (n % 2 != 0) {
    alignas(16) std::uint16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
    p[n - 1] = lanes[n - 1];
  }
}

// What the second pass needs of a group of eight pixels: the quad table
// entries of their footprints, the weights of both axes and which pixels
// pass. Straight to RGB565 the weights are pairs (32 - w, w) as the 16-bit
// halves of each pixel's lane; added, as Lerp takes them.
struct GroupPlan {
  __m256i u_weights, v_weights;
  __m128i pass;
  alignas(16) std::uint32_t entry[8];
};

template <int kBits>
MARIONETTE_INLINE void PlanFootprints(const Sampler<kBits>& sampler, __m256 u, __m256 v, GroupPlan& plan) {
  const Axis x = TexelAxis<kBits>(u, sampler.u_scale, sampler.u_last);
  const Axis y = TexelAxis<kBits>(v, sampler.v_scale, sampler.v_last);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(plan.entry), sampler.Entries(x, y));
  if constexpr (kBits == BitsFor(true)) {
    plan.u_weights = LerpWeights(x);
    plan.v_weights = LerpWeights(y);
  } else {
    const __m256i thirty_two = _mm256_set1_epi32(32);
    plan.u_weights = _mm256_or_si256(_mm256_sub_epi32(thirty_two, x.weight), _mm256_slli_epi32(x.weight, 16));
    plan.v_weights = _mm256_or_si256(_mm256_sub_epi32(thirty_two, y.weight), _mm256_slli_epi32(y.weight, 16));
  }
}

// Footprints i and j of a plan in one register.
MARIONETTE_INLINE __m128i FetchPair(const std::uint64_t* quads, const GroupPlan& plan, int i, int j) {
  const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(quads + plan.entry[i]));
  const __m128i second = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(quads + plan.entry[j]));
  return _mm_unpacklo_epi64(first, second);
}

// The eight bilinear samples of a plan as RGB565 in 16-bit lanes.
MARIONETTE_INLINE __m128i FilterRgb565(const std::uint64_t* quads, const GroupPlan& plan) {
  // a: pixels 0, 1 | 4, 5; b: pixels 2, 3 | 6, 7 (each half as the SSE2 path has them).
  const __m256i a = _mm256_set_m128i(FetchPair(quads, plan, 4, 5), FetchPair(quads, plan, 0, 1));
  const __m256i b = _mm256_set_m128i(FetchPair(quads, plan, 6, 7), FetchPair(quads, plan, 2, 3));
  const __m256i u_pairs = plan.u_weights, v_pairs = plan.v_weights;
  const __m256i u_a = _mm256_unpacklo_epi32(u_pairs, u_pairs), u_b = _mm256_unpackhi_epi32(u_pairs, u_pairs);
  const auto filter = [&](__m256i channel_a, __m256i channel_b) {
    const __m256i rows =
        _mm256_packs_epi32(_mm256_madd_epi16(channel_a, u_a), _mm256_madd_epi16(channel_b, u_b));
    return _mm256_add_epi32(_mm256_madd_epi16(rows, v_pairs), _mm256_set1_epi32(512));
  };
  const __m256i five = _mm256_set1_epi16(31), six = _mm256_set1_epi16(63);
  const __m256i r = filter(_mm256_srli_epi16(a, 11), _mm256_srli_epi16(b, 11));
  const __m256i g = filter(_mm256_and_si256(_mm256_srli_epi16(a, 5), six),
                           _mm256_and_si256(_mm256_srli_epi16(b, 5), six));
  const __m256i bl = filter(_mm256_and_si256(a, five), _mm256_and_si256(b, five));
  // Each channel's sum is x 1024: its top bits are the channel.
  const __m256i pixel = _mm256_or_si256(
      _mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(r, 10), 11), _mm256_slli_epi32(_mm256_srli_epi32(g, 10), 5)),
      _mm256_srli_epi32(bl, 10));
  return PackTo16(pixel);
}

// Filtered texels added to eight pixels of the target (`old`), each channel
// saturating at 255, as RGB565: the SSE2 path's blend of opaque texels.
MARIONETTE_INLINE __m128i AddTo(__m128i old, const Filtered& texels) {
  // Red | green and blue of the eight pixels in order.
  const __m256i rg = _mm256_permute4x64_epi64(texels.rg, 0xD8);
  const __m128i blue = _mm256_castsi256_si128(_mm256_permute4x64_epi64(texels.blue, 0x08));
  const __m256i old_rg = _mm256_set_m128i(_mm_and_si128(_mm_srli_epi16(old, 3), _mm_set1_epi16(0xFC)),
                                          _mm_and_si128(_mm_srli_epi16(old, 8), _mm_set1_epi16(0xF8)));
  const __m128i old_blue = _mm_and_si128(_mm_slli_epi16(old, 3), _mm_set1_epi16(0xF8));
  const __m256i sum_rg = _mm256_min_epi16(_mm256_add_epi16(old_rg, rg), _mm256_set1_epi16(255));
  const __m128i sum_blue = _mm_min_epi16(_mm_add_epi16(old_blue, blue), _mm_set1_epi16(255));
  const __m128i red = _mm_slli_epi16(_mm_and_si128(_mm256_castsi256_si128(sum_rg), _mm_set1_epi16(0xF8)), 8);
  const __m128i green = _mm_slli_epi16(_mm_and_si128(_mm256_extracti128_si256(sum_rg, 1), _mm_set1_epi16(0xFC)), 3);
  return _mm_or_si128(_mm_or_si128(red, green), _mm_srli_epi16(sum_blue, 3));
}

// A span facing the screen with v constant along it (as the title's are)
// reads a single row of footprints, that of its first pixel: where that row
// is black, adding the texels leaves every pixel as it is. `v_rhw` and `w`
// are the first two groups'.
template <int kBits>
MARIONETTE_INLINE bool AddsNothing(const SpanContext& context, const Sampler<kBits>& sampler, __m256 v_rhw,
                                   __m256 w) {
  const Attributes& d = context.step_x;
  if (d.rhw != 0 || d.v_rhw != 0 || context.texture.black_rows == nullptr) return false;
  const Axis y = TexelAxis<kBits>(_mm256_mul_ps(v_rhw, w), sampler.v_scale, sampler.v_last);
  return context.texture.black_rows[_mm256_cvtsi256_si32(y.texel) + 1] != 0;
}

// Two four-pixel groups side by side: lower half = group k, upper = k + 1.
MARIONETTE_INLINE __m256 Pair(__m128 group) { return _mm256_castps128_ps256(group); }

// The next two groups: each is the one before plus the four-pixel step
// (`step4` in both halves), as the SSE2 path adds it. The upper half is
// always the lower one plus the step, so adding the step once makes the
// lower half the old upper one, and adding it again gives both new groups.
MARIONETTE_INLINE __m256 Advance(__m256 v, __m256 step4) {
  return _mm256_add_ps(_mm256_add_ps(v, step4), step4);
}

template <DepthMode kDepth, bool kAdd>
void FillSpan(const SpanContext& context, int y, int x_begin, int x_end, const Attributes& start) {
  const Target& target = context.target;
  std::uint16_t* colour_row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
  std::uint16_t* depth_row = kDepth == DepthMode::Off
                                 ? nullptr
                                 : target.depth + static_cast<std::ptrdiff_t>(y) * target.depth_pitch;
  const Attributes& d = context.step_x;
  const Sampler<BitsFor(kAdd)> sampler(context.texture);

  // The first two groups exactly as the SSE2 path starts and steps them.
  const __m128 lanes = _mm_setr_ps(0, 1, 2, 3);
  const __m128 four = _mm_set1_ps(4);
  const auto ramp = [&lanes](float base, float step) {
    return _mm_add_ps(_mm_set1_ps(base), _mm_mul_ps(lanes, _mm_set1_ps(step)));
  };
  struct Stepped {
    __m256 value, step4;
  };
  const auto stepped = [&](float base, float step) {
    const __m128 first = ramp(base, step), step4 = _mm_mul_ps(four, _mm_set1_ps(step));
    const __m256 both = _mm256_insertf128_ps(Pair(first), _mm_add_ps(first, step4), 1);
    return Stepped{both, _mm256_set_m128(step4, step4)};
  };
  Stepped rhw = stepped(start.rhw, d.rhw), u_rhw = stepped(start.u_rhw, d.u_rhw),
          v_rhw = stepped(start.v_rhw, d.v_rhw);
  const __m128i depth_first = _mm_cvtps_epi32(_mm_mul_ps(ramp(start.z, d.z), _mm_set1_ps(kDepthScale)));
  // In range as the SSE2 path's: |4 d.z| <= 1.
  const __m128i depth_step4 = _mm_set1_epi32(static_cast<int>(4 * d.z * kDepthScale));
  __m256i depth = _mm256_set_m128i(_mm_add_epi32(depth_first, depth_step4), depth_first);
  const __m256i depth_step8 = _mm256_set_m128i(_mm_add_epi32(depth_step4, depth_step4),
                                               _mm_add_epi32(depth_step4, depth_step4));

  const __m128i lane_index = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  // Pixels x to x + n - 1 (n <= 8): depth test and depth stores; gives
  // which pixels pass.
  const auto test_depth = [&](int x, int n) __attribute__((always_inline)) {
    __m128i pass = _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(n)), lane_index);
    if constexpr (kDepth != DepthMode::Off) {
      const __m128i units = PackTo16(_mm256_srai_epi32(depth, 14));
      const __m128i stored = Load8(depth_row + x, n);
      const __m128i nearer_or_equal = _mm_cmpeq_epi16(_mm_min_epu16(units, stored), units);
      pass = _mm_and_si128(nearer_or_equal, pass);
      if constexpr (kDepth == DepthMode::TestWrite) Store8(depth_row + x, n, Select(pass, units, stored));
    }
    return pass;
  };
  // The same, then the plan of their texel footprints; `w` is 1 / rhw of
  // these pixels.
  const auto plan_group = [&](int x, int n, __m256 w, GroupPlan& plan) __attribute__((always_inline)) {
    plan.pass = test_depth(x, n);
    // Every position is inside the quad table (wrapping is a mask), so hidden
    // pixels are planned too rather than branched around.
    PlanFootprints(sampler, _mm256_mul_ps(u_rhw.value, w), _mm256_mul_ps(v_rhw.value, w), plan);
  };
  const auto shade_group = [&](int x, int n, const GroupPlan& plan) __attribute__((always_inline)) {
    const int mask = _mm_movemask_epi8(plan.pass);
    if (mask == 0) return;  // all hidden: no filtering
    if constexpr (kAdd) {
      const Footprints footprints = Fetch(sampler.quads, plan.entry);
      const __m256i any = _mm256_or_si256(_mm256_or_si256(footprints.q[0], footprints.q[1]),
                                          _mm256_or_si256(footprints.q[2], footprints.q[3]));
      if (_mm256_testz_si256(any, any)) return;  // adding black (most of the title) changes nothing
      const __m128i old = Load8(colour_row + x, n);
      const __m128i pixels = AddTo(old, Filter(footprints, plan.u_weights, plan.v_weights));
      Store8(colour_row + x, n, Select(plan.pass, pixels, old));
    } else {
      const __m128i pixels = FilterRgb565(sampler.quads, plan);
      Store8(colour_row + x, n, mask == 0xFFFF ? pixels : Select(plan.pass, pixels, Load8(colour_row + x, n)));
    }
  };
  const auto advance = [&] {
    depth = _mm256_add_epi32(depth, depth_step8);
    rhw.value = Advance(rhw.value, rhw.step4);
    u_rhw.value = Advance(u_rhw.value, u_rhw.step4);
    v_rhw.value = Advance(v_rhw.value, v_rhw.step4);
  };
  // The divide for a group is done one group ahead, so that its latency is
  // not part of the group's own chain of work.
  const auto reciprocal = [](__m256 v) { return _mm256_div_ps(_mm256_set1_ps(1.0f), v); };
  __m256 w = reciprocal(rhw.value);
  if constexpr (kAdd) {
    if (AddsNothing(context, sampler, v_rhw.value, w)) {
      if constexpr (kDepth == DepthMode::TestWrite) {
        for (int x = x_begin; x < x_end; x += 8) {
          test_depth(x, std::min(8, x_end - x));
          depth = _mm256_add_epi32(depth, depth_step8);
        }
      }
      return;
    }
  }
  // The span goes in chunks, each in two passes: first the arithmetic of
  // every group (attributes, divide, depth, texel positions), then the texel
  // loads and filtering. Each pass keeps fewer values in registers than the
  // two together would, and the loads of one group overlap the filtering of
  // the one before.
  constexpr int kChunkGroups = 8;
  GroupPlan plans[kChunkGroups];
  for (int chunk = x_begin; chunk < x_end; chunk += 8 * kChunkGroups) {
    const int chunk_end = std::min(x_end, chunk + 8 * kChunkGroups);
    int count = 0;
    for (int x = chunk; x < chunk_end; x += 8, ++count) {
      if (x + 8 <= chunk_end) plan_group(x, 8, w, plans[count]);
      else plan_group(x, chunk_end - x, w, plans[count]);
      advance();
      w = reciprocal(rhw.value);
    }
    for (int i = 0, x = chunk; i < count; ++i, x += 8) {
      if (x + 8 <= chunk_end) shade_group(x, 8, plans[i]);
      else shade_group(x, chunk_end - x, plans[i]);
    }
  }
}

}  // namespace

template <bool kAdd>
SpanFunction SpanFor(DepthMode depth) {
  switch (depth) {
    case DepthMode::Off: return FillSpan<DepthMode::Off, kAdd>;
    case DepthMode::Test: return FillSpan<DepthMode::Test, kAdd>;
    case DepthMode::TestWrite: break;
  }
  return FillSpan<DepthMode::TestWrite, kAdd>;
}

SpanFunction Avx2BilinearRgb565Span(DepthMode depth) { return SpanFor<false>(depth); }

SpanFunction Avx2AddedBilinearRgb565Span(DepthMode depth) { return SpanFor<true>(depth); }

}  // namespace platform::raster
