// The back end: fills one row of pixels, four at a time with SSE2. Per group
// of four: depth test, perspective divide, wrapped texel positions, one load
// per pixel of its 2 x 2 texel footprint, bilinear weights, modulation by the
// flat diffuse colour, additive blending, RGB565 packing and masked stores.
// Colour channels travel as 16-bit lanes scaled to 0..255: one register holds
// red (lanes 0-3) and green (lanes 4-7) of four pixels, another blue and alpha.
#include <emmintrin.h>

#include <cstddef>

#include "platform/raster/raster.h"

namespace platform::raster {
namespace {

enum class Texturing { None, Rgb565, Argb4444 };

// ---- small SSE2 helpers ---------------------------------------------------

// Lane i holds base + (offset_i) * step.
inline __m128 Affine(float base, float step, __m128 offsets) {
  return _mm_add_ps(_mm_set1_ps(base), _mm_mul_ps(offsets, _mm_set1_ps(step)));
}

// floor(x) for |x| < 2^31; larger inputs give some integer, never a fault.
inline __m128i FloorToInt(__m128 x) {
  const __m128i truncated = _mm_cvttps_epi32(x);
  const __m128 rounded_up = _mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), x);
  return _mm_add_epi32(truncated, _mm_castps_si128(rounded_up));  // -1 where rounded up
}

// Loads pixels 0 to n-1 (n <= 4) of a row into 16-bit lanes 0 to n-1.
inline __m128i Load4(const std::uint16_t* p, int n) {
  if (n == 4) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  __m128i v = _mm_setzero_si128();
  v = _mm_insert_epi16(v, p[0], 0);
  if (n > 1) v = _mm_insert_epi16(v, p[1], 1);
  if (n > 2) v = _mm_insert_epi16(v, p[2], 2);
  return v;
}

// Stores 16-bit lanes 0 to n-1 (n <= 4) to a row.
inline void Store4(std::uint16_t* p, int n, __m128i v) {
  if (n == 4) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    return;
  }
  p[0] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 0));
  if (n > 1) p[1] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 1));
  if (n > 2) p[2] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 2));
}

// Lanes 0 to n-1 all ones (16-bit lanes 0 to 3 of the low half).
alignas(16) constexpr std::int16_t kLaneMasks[5][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},   {-1, 0, 0, 0, 0, 0, 0, 0},  {-1, -1, 0, 0, 0, 0, 0, 0},
    {-1, -1, -1, 0, 0, 0, 0, 0}, {-1, -1, -1, -1, 0, 0, 0, 0}};

inline __m128i LaneMask(int n) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneMasks[n]));
}

inline __m128i Select(__m128i mask, __m128i if_set, __m128i if_clear) {
  return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, if_clear));
}

// a + (b - a) * w / 128 per 16-bit lane, rounded; a, b in 0..255, w in 0..127.
inline __m128i Lerp(__m128i a, __m128i b, __m128i w) {
  const __m128i scaled = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(b, a), w), _mm_set1_epi16(64));
  return _mm_add_epi16(a, _mm_srai_epi16(scaled, 7));
}

// A 5- or 6-bit channel widened to 0..255 by repeating its top bits.
inline __m128i Widen5(__m128i c) { return _mm_or_si128(_mm_slli_epi16(c, 3), _mm_srli_epi16(c, 2)); }
inline __m128i Widen6(__m128i c) { return _mm_or_si128(_mm_slli_epi16(c, 2), _mm_srli_epi16(c, 4)); }
inline __m128i Widen4(__m128i c) { return _mm_or_si128(_mm_slli_epi16(c, 4), c); }

// The channels of 16-bit texels (or pixels), each widened to 0..255.
struct Channels {
  __m128i r, g, b, a;
};

template <Texturing kFormat>
inline Channels Decode(__m128i texels) {
  if constexpr (kFormat == Texturing::Argb4444) {
    const __m128i nibble = _mm_set1_epi16(15);
    return {Widen4(_mm_and_si128(_mm_srli_epi16(texels, 8), nibble)),
            Widen4(_mm_and_si128(_mm_srli_epi16(texels, 4), nibble)),
            Widen4(_mm_and_si128(texels, nibble)), Widen4(_mm_srli_epi16(texels, 12))};
  } else {
    return {Widen5(_mm_srli_epi16(texels, 11)),
            Widen6(_mm_and_si128(_mm_srli_epi16(texels, 5), _mm_set1_epi16(63))),
            Widen5(_mm_and_si128(texels, _mm_set1_epi16(31))), _mm_set1_epi16(255)};
  }
}

// Four pixels' colour: red | green and blue | alpha, four 16-bit lanes each.
struct Colour4 {
  __m128i rg, ba;
};

inline __m128i PackRgb565(const Colour4& c) {
  const __m128i r = _mm_slli_epi16(_mm_and_si128(c.rg, _mm_set1_epi16(0xF8)), 8);
  const __m128i g = _mm_slli_epi16(_mm_and_si128(_mm_srli_si128(c.rg, 8), _mm_set1_epi16(0xFC)), 3);
  const __m128i b = _mm_srli_epi16(c.ba, 3);
  return _mm_or_si128(_mm_or_si128(r, g), b);
}

// ---- texel positions ------------------------------------------------------

// Fixed-point texel position, 7 fraction bits, along one axis of `size`
// texels, wrapped. Bilinear: the footprint's first texel centre, in
// [-128, 128 * size - 1] (texel i is centred at (i + 0.5) / size). Nearest:
// the texel holding the coordinate, in [0, 128 * size - 1]. Any input,
// even not a number, ends inside the range, so no fetch can leave the table.
template <bool kBilinear>
inline __m128i TexelPosition(__m128 coordinate, float size) {
  const __m128 wrapped = _mm_sub_ps(coordinate, _mm_cvtepi32_ps(FloorToInt(coordinate)));
  __m128 s = _mm_mul_ps(wrapped, _mm_set1_ps(128.0f * size));
  if constexpr (kBilinear) s = _mm_sub_ps(s, _mm_set1_ps(64.0f));
  const float low = kBilinear ? -64.0f : 0.0f;
  const float high = 128.0f * size - (kBilinear ? 65.0f : 1.0f);
  s = _mm_min_ps(_mm_max_ps(s, _mm_set1_ps(low)), _mm_set1_ps(high));  // max first: NaN -> low
  return FloorToInt(s);
}

// Texture colour at four pixels with texture coordinates u, v.
template <Texturing kFormat, bool kBilinear>
inline Colour4 Sample(const TextureView& texture, __m128 u, __m128 v) {
  const __m128i pu = TexelPosition<kBilinear>(u, static_cast<float>(texture.width));
  const __m128i pv = TexelPosition<kBilinear>(v, static_cast<float>(texture.height));
  // Quad table entry (i + 1) + (j + 1) * (width + 1): the column and row as
  // the two 16-bit halves of each lane, combined by one multiply-add.
  const __m128i one = _mm_set1_epi32(1);
  const __m128i column = _mm_add_epi32(_mm_srai_epi32(pu, 7), one);
  const __m128i row = _mm_add_epi32(_mm_srai_epi32(pv, 7), one);
  const __m128i packed = _mm_or_si128(column, _mm_slli_epi32(row, 16));
  const __m128i index = _mm_madd_epi16(packed, _mm_set1_epi32((texture.width + 1) << 16 | 1));

  const std::uint64_t* quads = texture.quads;
  const auto fetch = [quads](int i) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(quads + i));
  };
  const __m128i q0 = fetch(_mm_cvtsi128_si32(index));
  const __m128i q1 = fetch(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1)));
  const __m128i q2 = fetch(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 2)));
  const __m128i q3 = fetch(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 3)));
  // Transpose: top = texels (i, j) of the four pixels | texels (i + 1, j);
  // bottom = texels (i, j + 1) | (i + 1, j + 1).
  const __m128i q01 = _mm_unpacklo_epi16(q0, q1);
  const __m128i q23 = _mm_unpacklo_epi16(q2, q3);
  const __m128i top = _mm_unpacklo_epi32(q01, q23);

  if constexpr (!kBilinear) {
    const Channels c = Decode<kFormat>(top);
    return {_mm_unpacklo_epi64(c.r, c.g), _mm_unpacklo_epi64(c.b, c.a)};
  } else {
    const __m128i bottom = _mm_unpackhi_epi32(q01, q23);
    const __m128i fraction = _mm_set1_epi32(127);
    const __m128i wu32 = _mm_and_si128(pu, fraction);
    const __m128i wv32 = _mm_and_si128(pv, fraction);
    const __m128i wu = _mm_packs_epi32(wu32, wu32);  // both halves: the four pixels' weights
    const __m128i wv = _mm_packs_epi32(wv32, wv32);
    const Channels t = Decode<kFormat>(top);
    const Channels b = Decode<kFormat>(bottom);
    // Down the columns first: each register then holds the left column's
    // result | the right column's; across the row with two channels at once.
    const __m128i r = Lerp(t.r, b.r, wv), g = Lerp(t.g, b.g, wv), bl = Lerp(t.b, b.b, wv);
    const __m128i rg = Lerp(_mm_unpacklo_epi64(r, g), _mm_unpackhi_epi64(r, g), wu);
    if constexpr (kFormat == Texturing::Argb4444) {
      const __m128i a = Lerp(t.a, b.a, wv);
      return {rg, Lerp(_mm_unpacklo_epi64(bl, a), _mm_unpackhi_epi64(bl, a), wu)};
    } else {
      const __m128i blue = Lerp(bl, _mm_unpackhi_epi64(bl, bl), wu);
      return {rg, _mm_unpacklo_epi64(blue, _mm_set1_epi16(255))};
    }
  }
}

// ---- the span loop --------------------------------------------------------

struct Diffuse {
  Colour4 colour;   // the flat colour, for untextured pixels
  Colour4 factor;   // channel + 1, so that 255 multiplies by exactly one
};

inline Diffuse SplitDiffuse(std::uint32_t argb) {
  const short a = static_cast<short>(argb >> 24 & 0xFF), r = static_cast<short>(argb >> 16 & 0xFF);
  const short g = static_cast<short>(argb >> 8 & 0xFF), b = static_cast<short>(argb & 0xFF);
  const auto halves = [](short low, short high) {
    return _mm_setr_epi16(low, low, low, low, high, high, high, high);
  };
  return {{halves(r, g), halves(b, a)},
          // Alpha comes from the texture unchanged: its factor is one.
          {halves(static_cast<short>(r + 1), static_cast<short>(g + 1)),
           halves(static_cast<short>(b + 1), 256)}};
}

template <Texturing kTexturing, bool kBilinear, bool kModulate, DepthMode kDepth, bool kBlend,
          bool kSourceAlpha>
void FillSpan(const SpanContext& context, int y, int x_begin, int x_end, const Attributes& start) {
  const Target& target = context.target;
  std::uint16_t* colour_row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
  std::uint16_t* depth_row = kDepth == DepthMode::Off
                                 ? nullptr
                                 : target.depth + static_cast<std::ptrdiff_t>(y) * target.depth_pitch;
  const Attributes& step = context.step_x;
  const Diffuse diffuse = SplitDiffuse(context.diffuse);
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));

  __m128 offsets = _mm_setr_ps(0, 1, 2, 3);  // pixel offsets from x_begin, exact in float
  for (int x = x_begin; x < x_end; x += 4, offsets = _mm_add_ps(offsets, _mm_set1_ps(4))) {
    const int n = x_end - x < 4 ? x_end - x : 4;
    __m128i pass = LaneMask(n);

    // Depth: 16-bit values compared as signed after flipping the top bit.
    __m128i depth_biased = _mm_setzero_si128();
    if constexpr (kDepth != DepthMode::Off) {
      __m128 z = Affine(start.z, step.z, offsets);
      z = _mm_min_ps(_mm_max_ps(z, _mm_setzero_ps()), _mm_set1_ps(1.0f));
      const __m128i depth32 = _mm_sub_epi32(_mm_cvtps_epi32(_mm_mul_ps(z, _mm_set1_ps(65535.0f))),
                                            _mm_set1_epi32(32768));
      depth_biased = _mm_packs_epi32(depth32, depth32);
      const __m128i stored = _mm_xor_si128(Load4(depth_row + x, n), bias);
      pass = _mm_andnot_si128(_mm_cmpgt_epi16(depth_biased, stored), pass);
      if (_mm_movemask_epi8(pass) == 0) continue;
    }

    Colour4 colour;
    if constexpr (kTexturing == Texturing::None) {
      colour = diffuse.colour;
    } else {
      const __m128 rhw = Affine(start.rhw, step.rhw, offsets);
      const __m128 w = _mm_div_ps(_mm_set1_ps(1.0f), rhw);
      const __m128 u = _mm_mul_ps(Affine(start.u_rhw, step.u_rhw, offsets), w);
      const __m128 v = _mm_mul_ps(Affine(start.v_rhw, step.v_rhw, offsets), w);
      colour = Sample<kTexturing, kBilinear>(context.texture, u, v);
      if constexpr (kModulate) {
        colour.rg = _mm_srli_epi16(_mm_mullo_epi16(colour.rg, diffuse.factor.rg), 8);
        colour.ba = _mm_srli_epi16(_mm_mullo_epi16(colour.ba, diffuse.factor.ba), 8);
      }
    }

    const __m128i old_pixels = Load4(colour_row + x, n);
    if constexpr (kBlend) {
      // target + source x (alpha or one), each channel saturating at 255.
      __m128i weight = _mm_set1_epi16(256);
      if constexpr (kSourceAlpha) {
        const __m128i alpha = _mm_unpackhi_epi64(colour.ba, colour.ba);
        weight = _mm_add_epi16(_mm_unpacklo_epi64(alpha, alpha), _mm_set1_epi16(1));
      }
      const Channels old = Decode<Texturing::Rgb565>(old_pixels);
      const __m128i max = _mm_set1_epi16(255);
      const auto add = [&](__m128i dst, __m128i src) {
        const __m128i weighted = _mm_srli_epi16(_mm_mullo_epi16(src, weight), 8);
        return _mm_min_epi16(_mm_add_epi16(dst, weighted), max);
      };
      colour.rg = add(_mm_unpacklo_epi64(old.r, old.g), colour.rg);
      colour.ba = add(_mm_unpacklo_epi64(old.b, old.a), colour.ba);
    }
    Store4(colour_row + x, n, Select(pass, PackRgb565(colour), old_pixels));
    if constexpr (kDepth == DepthMode::TestWrite) {
      const __m128i stored = Load4(depth_row + x, n);
      Store4(depth_row + x, n, Select(pass, _mm_xor_si128(depth_biased, bias), stored));
    }
  }
}

// ---- selection --------------------------------------------------------------

template <Texturing kT, bool kF, bool kM, DepthMode kD>
SpanFunction WithBlend(const PixelState& s) {
  if (!s.blend) return FillSpan<kT, kF, kM, kD, false, false>;
  return s.blend_source_alpha ? FillSpan<kT, kF, kM, kD, true, true>
                              : FillSpan<kT, kF, kM, kD, true, false>;
}

template <Texturing kT, bool kF, bool kM>
SpanFunction WithDepth(const PixelState& s) {
  switch (s.depth) {
    case DepthMode::Off: return WithBlend<kT, kF, kM, DepthMode::Off>(s);
    case DepthMode::Test: return WithBlend<kT, kF, kM, DepthMode::Test>(s);
    case DepthMode::TestWrite: break;
  }
  return WithBlend<kT, kF, kM, DepthMode::TestWrite>(s);
}

template <Texturing kT>
SpanFunction Textured(const PixelState& s, bool modulate) {
  if (s.bilinear) return modulate ? WithDepth<kT, true, true>(s) : WithDepth<kT, true, false>(s);
  return modulate ? WithDepth<kT, false, true>(s) : WithDepth<kT, false, false>(s);
}

}  // namespace

SpanFunction SelectSpanFunction(const PixelState& state, bool modulate) {
  if (state.texture == nullptr) return WithDepth<Texturing::None, false, false>(state);
  if (state.texture->format == TexelFormat::Argb4444) {
    return Textured<Texturing::Argb4444>(state, modulate);
  }
  return Textured<Texturing::Rgb565>(state, modulate);
}

}  // namespace platform::raster
