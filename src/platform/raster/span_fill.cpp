// The back end: fills a row of pixels (or four pixels of a line), four at a
// time with SSE2; span_fill_avx2.cpp has the commonest spans eight-wide and
// points_avx2.cpp the commonest points two groups at a time. Per group of
// four: depth test, perspective divide, wrapped texel positions, one load per
// pixel of its 2 x 2 texel footprint, bilinear weights, modulation by the flat
// diffuse colour, additive blending, RGB565 packing and masked stores. Points
// go in chunks: the texels of every group of a chunk are located and asked of
// the cache before the groups are shaded in order, so that the loads of a
// line's scattered pixels overlap.
//
// Colour channels travel as 16-bit lanes in 0..255: one register holds red
// (lanes 0-3) and green (lanes 4-7) of four pixels, another blue and alpha.
// RGB565 channels are taken as their top bits (a 5-bit 31 reads 248), which
// costs nothing and packs back to the same value.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstddef>
#include <span>

#include "platform/raster/raster.h"
#include "platform/raster/points_avx2.h"
#include "platform/raster/span_fill_avx2.h"

#define MARIONETTE_INLINE [[gnu::always_inline]] inline

namespace platform::raster {
namespace {

enum class Texturing { None, Rgb565, Argb4444 };

// ---- small SSE2 helpers ---------------------------------------------------

// floor(x) for |x| < 2^31; larger inputs give some integer, never a fault.
MARIONETTE_INLINE __m128i FloorToInt(__m128 x) {
  const __m128i truncated = _mm_cvttps_epi32(x);
  const __m128 rounded_up = _mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), x);
  return _mm_add_epi32(truncated, _mm_castps_si128(rounded_up));  // -1 where rounded up
}

// Loads pixels 0 to n-1 (n <= 4) of a row into 16-bit lanes 0 to n-1.
MARIONETTE_INLINE __m128i Load4(const std::uint16_t* p, int n) {
  if (n == 4) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  __m128i v = _mm_setzero_si128();
  v = _mm_insert_epi16(v, p[0], 0);
  if (n > 1) v = _mm_insert_epi16(v, p[1], 1);
  if (n > 2) v = _mm_insert_epi16(v, p[2], 2);
  return v;
}

// Stores 16-bit lanes 0 to n-1 (n <= 4) to a row.
MARIONETTE_INLINE void Store4(std::uint16_t* p, int n, __m128i v) {
  if (n == 4) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    return;
  }
  p[0] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 0));
  if (n > 1) p[1] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 1));
  if (n > 2) p[2] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 2));
}

// 16-bit lanes 0 to n-1 all ones.
alignas(16) constexpr std::int16_t kLaneMasks[5][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},    {-1, 0, 0, 0, 0, 0, 0, 0},  {-1, -1, 0, 0, 0, 0, 0, 0},
    {-1, -1, -1, 0, 0, 0, 0, 0}, {-1, -1, -1, -1, 0, 0, 0, 0}};

MARIONETTE_INLINE __m128i LaneMask(int n) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneMasks[n]));
}

MARIONETTE_INLINE __m128i Select(__m128i mask, __m128i if_set, __m128i if_clear) {
  return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, if_clear));
}

// a + (b - a) x w / 128 per 16-bit lane; a, b in 0..255; w256 = 256 x w, w in
// 0..127. The high half of (2 (b - a)) x (256 w) is exactly that quotient.
MARIONETTE_INLINE __m128i Lerp(__m128i a, __m128i b, __m128i w256) {
  const __m128i twice_difference = _mm_slli_epi16(_mm_sub_epi16(b, a), 1);
  return _mm_add_epi16(a, _mm_mulhi_epi16(twice_difference, w256));
}

// The channels of 16-bit texels (or pixels) in 0..255.
struct Channels {
  __m128i r, g, b, a;
};

template <Texturing kFormat>
MARIONETTE_INLINE Channels Decode(__m128i t) {
  if constexpr (kFormat == Texturing::Argb4444) {
    // Nibbles widened to 0..255 (x 17), so an opaque white texel is 255.
    const __m128i nibble = _mm_set1_epi16(0xF0);
    const auto widen = [](__m128i high) { return _mm_or_si128(high, _mm_srli_epi16(high, 4)); };
    return {widen(_mm_and_si128(_mm_srli_epi16(t, 4), nibble)), widen(_mm_and_si128(t, nibble)),
            widen(_mm_and_si128(_mm_slli_epi16(t, 4), nibble)), widen(_mm_and_si128(_mm_srli_epi16(t, 8), nibble))};
  } else {
    return {_mm_and_si128(_mm_srli_epi16(t, 8), _mm_set1_epi16(0xF8)),
            _mm_and_si128(_mm_srli_epi16(t, 3), _mm_set1_epi16(0xFC)),
            _mm_and_si128(_mm_slli_epi16(t, 3), _mm_set1_epi16(0xF8)), _mm_set1_epi16(255)};
  }
}

// Four pixels' colour: red | green and blue | alpha, four 16-bit lanes each.
struct Colour4 {
  __m128i rg, ba;
};

MARIONETTE_INLINE __m128i PackRgb565(const Colour4& c) {
  const __m128i r = _mm_slli_epi16(_mm_and_si128(c.rg, _mm_set1_epi16(0xF8)), 8);
  const __m128i g = _mm_slli_epi16(_mm_and_si128(_mm_srli_si128(c.rg, 8), _mm_set1_epi16(0xFC)), 3);
  const __m128i b = _mm_srli_epi16(c.ba, 3);
  return _mm_or_si128(_mm_or_si128(r, g), b);
}

// ---- texel positions ------------------------------------------------------

// Fixed-point texel position along one axis of `size` texels, kBits
// fraction bits: bilinear, the footprint's first texel centre (texel i is
// centred at (i + 0.5) / size); nearest, the texel that holds the
// coordinate. Gives that texel, -1..size - 1, and the weight of the next one.
struct Axis {
  __m128i texel, weight;
};

// What sampling needs of a texture, in registers for the whole span.
template <int kBits>
struct Sampler {
  const std::uint64_t* quads;
  __m128 u_scale, v_scale;     // 2^kBits x size
  __m128i u_last, v_last;      // size - 1: the wrapping mask, or the last texel
  __m128i row_entries;         // (width + 1) in the high half of each lane, 1 in the low
  __m128i first_entry;         // entry of texel (0, 0): row 1, column 1

  explicit Sampler(const TextureView& t)
      : quads(t.quads),
        u_scale(_mm_set1_ps(float(1 << kBits) * float(t.width))),
        v_scale(_mm_set1_ps(float(1 << kBits) * float(t.height))),
        u_last(_mm_set1_epi32(t.width - 1)),
        v_last(_mm_set1_epi32(t.height - 1)),
        row_entries(_mm_set1_epi32((t.width + 1) << 16 | 1)),
        first_entry(_mm_set1_epi32(t.width + 2)) {}
};

template <bool kBilinear, bool kPowerOfTwo, int kBits>
MARIONETTE_INLINE Axis TexelAxis(__m128 coordinate, __m128 scale, __m128i last) {
  const float half = kBilinear ? float(1 << (kBits - 1)) : 0.0f;  // half a texel
  const __m128i fraction = _mm_set1_epi32((1 << kBits) - 1);
  if constexpr (kPowerOfTwo) {
    // floor(s) as round-to-nearest(s - 1/2): the same but at odd whole
    // numbers, one fraction step lower; texel borders are even, so nearest
    // sampling stays exact. Wrapping is a mask, which also keeps any input
    // (even not a number, which converts to the lowest integer) in the table.
    const __m128i position =
        _mm_cvtps_epi32(_mm_sub_ps(_mm_mul_ps(coordinate, scale), _mm_set1_ps(half + 0.5f)));
    const __m128i texel = _mm_and_si128(_mm_srai_epi32(position, kBits), last);
    return {texel, _mm_and_si128(position, fraction)};
  } else {
    // Wrap the coordinate into [0, 1), then clamp, so that any input (even
    // not a number: max picks the bound) ends inside the table.
    const __m128 wrapped = _mm_sub_ps(coordinate, _mm_cvtepi32_ps(FloorToInt(coordinate)));
    const __m128 high = _mm_sub_ps(scale, _mm_set1_ps(half + 1.0f));
    __m128 s = _mm_sub_ps(_mm_mul_ps(wrapped, scale), _mm_set1_ps(half));
    s = _mm_min_ps(_mm_max_ps(s, _mm_set1_ps(-half)), high);
    const __m128i position = FloorToInt(s);
    return {_mm_srai_epi32(position, kBits), _mm_and_si128(position, fraction)};
  }
}

// Quad table indices of four footprints: entry (i + 1) + (j + 1) x (width +
// 1), i and j as the 16-bit halves of each lane combined by one multiply-add
// (i may be -1: the halves are signed).
template <bool kPowerOfTwo, int kBits>
MARIONETTE_INLINE __m128i EntryIndex(const Sampler<kBits>& sampler, const Axis& x, const Axis& y) {
  __m128i column = x.texel;
  if constexpr (!kPowerOfTwo) column = _mm_and_si128(column, _mm_set1_epi32(0xFFFF));
  const __m128i packed = _mm_or_si128(column, _mm_slli_epi32(y.texel, 16));
  return _mm_add_epi32(_mm_madd_epi16(packed, sampler.row_entries), sampler.first_entry);
}

// Where four pixels' texel footprints are: their quad table entries and
// the pixels' positions within them.
struct Located {
  __m128i entry;
  Axis x, y;
};

template <bool kBilinear, bool kPowerOfTwo, int kBits>
MARIONETTE_INLINE Located FindTexels(const Sampler<kBits>& sampler, __m128 u, __m128 v) {
  const Axis x = TexelAxis<kBilinear, kPowerOfTwo, kBits>(u, sampler.u_scale, sampler.u_last);
  const Axis y = TexelAxis<kBilinear, kPowerOfTwo, kBits>(v, sampler.v_scale, sampler.v_last);
  return {EntryIndex<kPowerOfTwo>(sampler, x, y), x, y};
}

// Calls `use` with each of the four entries. Two indices per move out of
// the register (indices are never negative, so the 32-bit halves need no
// sign extension).
template <class Use>
MARIONETTE_INLINE void ForEachEntry(__m128i entry, Use use) {
  const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(entry));
  const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(entry, entry)));
  use(0, low & 0xFFFFFFFF);
  use(1, low >> 32);
  use(2, high & 0xFFFFFFFF);
  use(3, high >> 32);
}

// Four pixels' texel footprints (one quad table entry each, lanes 0 to 3)
// and their positions within them.
struct Footprints {
  __m128i q[4];
  Axis x, y;
};

MARIONETTE_INLINE Footprints Fetch(const std::uint64_t* quads, const Located& at) {
  Footprints f{{}, at.x, at.y};
  ForEachEntry(at.entry, [&](int lane, std::uint64_t i) {
    f.q[lane] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(quads + i));
  });
  return f;
}

// Every texel of the four footprints is zero (black, and transparent).
MARIONETTE_INLINE bool AllZero(const Footprints& f) {
  const __m128i any = _mm_or_si128(_mm_or_si128(f.q[0], f.q[1]), _mm_or_si128(f.q[2], f.q[3]));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xFFFF;
}

// The fast path, bilinear RGB565 texels straight to RGB565 pixels with
// 5-bit weights. Each entry holds its footprint's two rows as neighbouring
// pairs, so per channel one multiply-add weighs each row's pair (x 32), a
// pack puts each pixel's two rows side by side and a second multiply-add
// weighs them (x 32 again).
MARIONETTE_INLINE __m128i FilterBilinearRgb565(const Footprints& f) {
  const __m128i a = _mm_unpacklo_epi64(f.q[0], f.q[1]);
  const __m128i b = _mm_unpacklo_epi64(f.q[2], f.q[3]);

  // Weight pairs (32 - w, w) as the 16-bit halves of each pixel's lane.
  const __m128i thirty_two = _mm_set1_epi32(32);
  const __m128i u_pairs = _mm_or_si128(_mm_sub_epi32(thirty_two, f.x.weight), _mm_slli_epi32(f.x.weight, 16));
  const __m128i v_pairs = _mm_or_si128(_mm_sub_epi32(thirty_two, f.y.weight), _mm_slli_epi32(f.y.weight, 16));
  const __m128i u_a = _mm_unpacklo_epi32(u_pairs, u_pairs), u_b = _mm_unpackhi_epi32(u_pairs, u_pairs);
  const auto filter = [&](__m128i channel_a, __m128i channel_b) {
    const __m128i rows = _mm_packs_epi32(_mm_madd_epi16(channel_a, u_a), _mm_madd_epi16(channel_b, u_b));
    return _mm_add_epi32(_mm_madd_epi16(rows, v_pairs), _mm_set1_epi32(512));  // x 1024, rounded
  };
  const __m128i five = _mm_set1_epi16(31), six = _mm_set1_epi16(63);
  const __m128i r = filter(_mm_srli_epi16(a, 11), _mm_srli_epi16(b, 11));
  const __m128i g = filter(_mm_and_si128(_mm_srli_epi16(a, 5), six), _mm_and_si128(_mm_srli_epi16(b, 5), six));
  const __m128i bl = filter(_mm_and_si128(a, five), _mm_and_si128(b, five));
  const __m128i pixel = _mm_or_si128(
      _mm_or_si128(_mm_and_si128(_mm_slli_epi32(r, 1), _mm_set1_epi32(0xF800)),
                   _mm_and_si128(_mm_srli_epi32(g, 5), _mm_set1_epi32(0x07E0))),
      _mm_srli_epi32(bl, 10));
  // 32-bit lanes below 65536 to 16 bits: a signed pack after moving them down.
  const __m128i bias = _mm_set1_epi32(32768);
  const __m128i down = _mm_sub_epi32(pixel, bias);
  return _mm_xor_si128(_mm_packs_epi32(down, down), _mm_set1_epi16(static_cast<short>(0x8000)));
}

// Texture colour of four footprints.
template <Texturing kFormat, bool kBilinear>
MARIONETTE_INLINE Colour4 Filter(const Footprints& f) {
  // Transpose: top = texels (i, j) of the four pixels | texels (i + 1, j);
  // bottom = texels (i, j + 1) | (i + 1, j + 1).
  const __m128i q01 = _mm_unpacklo_epi16(f.q[0], f.q[1]);
  const __m128i q23 = _mm_unpacklo_epi16(f.q[2], f.q[3]);
  const __m128i top = _mm_unpacklo_epi32(q01, q23);

  if constexpr (!kBilinear) {
    const Channels c = Decode<kFormat>(top);
    return {_mm_unpacklo_epi64(c.r, c.g), _mm_unpacklo_epi64(c.b, c.a)};
  } else {
    const __m128i bottom = _mm_unpackhi_epi32(q01, q23);
    // Weights x 256, the four pixels' in both halves.
    const __m128i wu32 = _mm_slli_epi32(f.x.weight, 8), wv32 = _mm_slli_epi32(f.y.weight, 8);
    const __m128i wu = _mm_packs_epi32(wu32, wu32), wv = _mm_packs_epi32(wv32, wv32);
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
  Colour4 colour;  // the flat colour, for untextured pixels
  Colour4 factor;  // channel + 1, so that 255 multiplies by exactly one
};

MARIONETTE_INLINE Diffuse SplitDiffuse(std::uint32_t argb) {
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

// Depth as a 32-bit fixed-point number: 16-bit depth units, 14 fraction
// bits, stepped exactly along the row.
constexpr float kDepthScale = 65535.0f * 16384.0f;

// Where four pixels' colour and depth are: four neighbours in a row.
struct RowPixels {
  std::uint16_t* colour;
  std::uint16_t* depth;  // null without depth
  int n;                 // pixels 0 to n - 1 (n <= 4)

  __m128i LoadColour() const { return Load4(colour, n); }
  __m128i LoadDepth() const { return Load4(depth, n); }
  void StoreColour(__m128i v) const { Store4(colour, n, v); }
  void StoreDepth(__m128i v) const { Store4(depth, n, v); }
};

// ... or anywhere (the pixels of a line): one address per lane. Lanes with
// the same address hold the same values, so the order of the stores does
// not matter.
struct ScatteredPixels {
  std::uint16_t* colour[4];
  std::uint16_t* depth[4];  // unset without depth

  static __m128i Gather(std::uint16_t* const (&p)[4]) {
    __m128i v = _mm_cvtsi32_si128(*p[0]);
    v = _mm_insert_epi16(v, *p[1], 1);
    v = _mm_insert_epi16(v, *p[2], 2);
    return _mm_insert_epi16(v, *p[3], 3);
  }
  static void Scatter(std::uint16_t* const (&p)[4], __m128i v) {
    *p[0] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 0));
    *p[1] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 1));
    *p[2] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 2));
    *p[3] = static_cast<std::uint16_t>(_mm_extract_epi16(v, 3));
  }
  __m128i LoadColour() const { return Gather(colour); }
  __m128i LoadDepth() const { return Gather(depth); }
  void StoreColour(__m128i v) const { Scatter(colour, v); }
  void StoreDepth(__m128i v) const { Scatter(depth, v); }
};

// w = 1 / rhw for perspective-correct texture coordinates; untextured
// pixels need none.
template <Texturing kTexturing>
MARIONETTE_INLINE __m128 Reciprocal(__m128 rhw) {
  if constexpr (kTexturing == Texturing::None) return rhw;
  else return _mm_div_ps(_mm_set1_ps(1.0f), rhw);
}

// The pixel pipeline for one pixel state: shades four pixels at a time from
// their attributes, wherever they are.
template <Texturing kTexturing, bool kBilinear, bool kPowerOfTwo, bool kModulate, DepthMode kDepth,
          bool kBlend, bool kSourceAlpha>
class Shader {
  static constexpr bool kDirect = kTexturing == Texturing::Rgb565 && kBilinear && !kModulate && !kBlend;

 public:
  explicit Shader(const SpanContext& context)
      : diffuse_(SplitDiffuse(context.diffuse)), sampler_(context.texture) {}

  MARIONETTE_INLINE void Recolour(std::uint32_t diffuse) { diffuse_ = SplitDiffuse(diffuse); }

  // Where the texels of four pixels are; w (1 / rhw), u_rhw and v_rhw are
  // per lane.
  MARIONETTE_INLINE Located Locate(__m128 w, __m128 u_rhw, __m128 v_rhw) const {
    if constexpr (kTexturing == Texturing::None) return Located{};
    else return FindTexels<kBilinear, kPowerOfTwo>(sampler_, _mm_mul_ps(u_rhw, w), _mm_mul_ps(v_rhw, w));
  }

  // Asks the cache for the texels of `texels` ahead of their use.
  MARIONETTE_INLINE void Prefetch(const Located& texels) const {
    if constexpr (kTexturing != Texturing::None) {
      ForEachEntry(texels.entry, [quads = sampler_.quads](int, std::uint64_t i) {
        _mm_prefetch(reinterpret_cast<const char*>(quads + i), _MM_HINT_T0);
      });
    }
  }

  // `pass` masks the pixels to draw (16-bit lanes); `depth` is fixed point
  // (see kDepthScale).
  template <class Pixels>
  MARIONETTE_INLINE void Shade(const Pixels& at, __m128i pass, __m128i depth, __m128 w, __m128 u_rhw,
                               __m128 v_rhw) const {
    Shade(at, pass, depth, Locate(w, u_rhw, v_rhw));
  }

  template <class Pixels>
  MARIONETTE_INLINE void Shade(const Pixels& at, __m128i pass, __m128i depth, const Located& texels) const {
    // Depth: 16-bit values compared as signed after flipping the top bit;
    // the saturating pack clamps to 0..65535.
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    __m128i depth_biased = _mm_setzero_si128(), stored_biased = _mm_setzero_si128();
    if constexpr (kDepth != DepthMode::Off) {
      const __m128i units = _mm_sub_epi32(_mm_srai_epi32(depth, 14), _mm_set1_epi32(32768));
      depth_biased = _mm_packs_epi32(units, units);
      stored_biased = _mm_xor_si128(at.LoadDepth(), bias);
      pass = _mm_andnot_si128(_mm_cmpgt_epi16(depth_biased, stored_biased), pass);
    }

    if constexpr (kTexturing != Texturing::None) {
      if (_mm_movemask_epi8(pass) == 0) return;  // all hidden: no texel work
    }

    __m128i pixels;
    if constexpr (kTexturing == Texturing::None) {
      pixels = Finish(diffuse_.colour, at);
    } else {
      const Footprints footprints = Fetch(sampler_.quads, texels);
      if constexpr (kBlend) {
        // Adding zero leaves the target as it is (the title is mostly black).
        if (AllZero(footprints)) {
          if constexpr (kDepth == DepthMode::TestWrite) StoreDepth(at, pass, depth_biased, stored_biased);
          return;
        }
      }
      if constexpr (kDirect) {
        pixels = FilterBilinearRgb565(footprints);
      } else {
        Colour4 colour = Filter<kTexturing, kBilinear>(footprints);
        if constexpr (kModulate) {
          colour.rg = _mm_srli_epi16(_mm_mullo_epi16(colour.rg, diffuse_.factor.rg), 8);
          colour.ba = _mm_srli_epi16(_mm_mullo_epi16(colour.ba, diffuse_.factor.ba), 8);
        }
        pixels = Finish(colour, at);
      }
    }
    // Four visible pixels (the common case) need no merging with the old ones.
    if (_mm_movemask_epi8(pass) == 0xFF) {
      at.StoreColour(pixels);
    } else {
      at.StoreColour(Select(pass, pixels, at.LoadColour()));
    }
    if constexpr (kDepth == DepthMode::TestWrite) StoreDepth(at, pass, depth_biased, stored_biased);
  }

 private:
  // The colour blended onto the target when blending is on, as RGB565.
  template <class Pixels>
  MARIONETTE_INLINE static __m128i Finish(Colour4 colour, const Pixels& at) {
    if constexpr (kBlend) {
      // target + source x (alpha or one), each channel saturating at 255.
      const __m128i alpha = _mm_unpackhi_epi64(colour.ba, colour.ba);
      const __m128i weight = _mm_add_epi16(_mm_unpacklo_epi64(alpha, alpha), _mm_set1_epi16(1));
      const Channels old = Decode<Texturing::Rgb565>(at.LoadColour());
      const __m128i max = _mm_set1_epi16(255);
      const auto add = [&](__m128i dst, __m128i src) {
        const __m128i weighted = kSourceAlpha ? _mm_srli_epi16(_mm_mullo_epi16(src, weight), 8) : src;
        return _mm_min_epi16(_mm_add_epi16(dst, weighted), max);
      };
      colour.rg = add(_mm_unpacklo_epi64(old.r, old.g), colour.rg);
      colour.ba = add(_mm_unpacklo_epi64(old.b, old.a), colour.ba);
    }
    return PackRgb565(colour);
  }

  // Writes the depth of the drawn pixels (biased values, as compared).
  template <class Pixels>
  MARIONETTE_INLINE static void StoreDepth(const Pixels& at, __m128i pass, __m128i depth_biased,
                                           __m128i stored_biased) {
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const bool all_four = _mm_movemask_epi8(pass) == 0xFF;
    at.StoreDepth(_mm_xor_si128(all_four ? depth_biased : Select(pass, depth_biased, stored_biased), bias));
  }

  Diffuse diffuse_;
  Sampler<kDirect ? 5 : 7> sampler_;
};

template <Texturing kTexturing, bool kBilinear, bool kPowerOfTwo, bool kModulate, DepthMode kDepth,
          bool kBlend, bool kSourceAlpha>
void FillSpan(const SpanContext& context, int y, int x_begin, int x_end, const Attributes& start) {
  const Shader<kTexturing, kBilinear, kPowerOfTwo, kModulate, kDepth, kBlend, kSourceAlpha> shader(context);
  const Target& target = context.target;
  std::uint16_t* colour_row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
  std::uint16_t* depth_row = kDepth == DepthMode::Off
                                 ? nullptr
                                 : target.depth + static_cast<std::ptrdiff_t>(y) * target.depth_pitch;
  const Attributes& d = context.step_x;
  const __m128 lanes = _mm_setr_ps(0, 1, 2, 3);
  const auto ramp = [&lanes](float base, float step) {
    return _mm_add_ps(_mm_set1_ps(base), _mm_mul_ps(lanes, _mm_set1_ps(step)));
  };
  const __m128 four = _mm_set1_ps(4);

  __m128i depth = _mm_cvtps_epi32(_mm_mul_ps(ramp(start.z, d.z), _mm_set1_ps(kDepthScale)));
  // |4 d.z| <= 1: a span's first five pixels lie in the triangle, whose depths are in [0, 1].
  const __m128i depth_step = _mm_set1_epi32(static_cast<int>(4 * d.z * kDepthScale));
  __m128 rhw = ramp(start.rhw, d.rhw), u_rhw = ramp(start.u_rhw, d.u_rhw),
         v_rhw = ramp(start.v_rhw, d.v_rhw);
  const __m128 rhw_step = _mm_mul_ps(four, _mm_set1_ps(d.rhw));
  const __m128 u_step = _mm_mul_ps(four, _mm_set1_ps(d.u_rhw));
  const __m128 v_step = _mm_mul_ps(four, _mm_set1_ps(d.v_rhw));

  // Pixels x to x + n - 1 (n <= 4) with w = w_of(rhw); inlined twice per
  // loop, so that over whole groups n is the constant 4 and the lane handling
  // folds away.
  const auto group = [&](int x, int n, auto w_of) __attribute__((always_inline)) {
    const RowPixels at{colour_row + x, kDepth == DepthMode::Off ? nullptr : depth_row + x, n};
    shader.Shade(at, LaneMask(n), depth, w_of(rhw), u_rhw, v_rhw);
    depth = _mm_add_epi32(depth, depth_step);
    rhw = _mm_add_ps(rhw, rhw_step);
    u_rhw = _mm_add_ps(u_rhw, u_step);
    v_rhw = _mm_add_ps(v_rhw, v_step);
  };
  const auto fill = [&](auto w_of) __attribute__((always_inline)) {
    int x = x_begin;
    for (; x + 4 <= x_end; x += 4) group(x, 4, w_of);
    if (x < x_end) group(x, x_end - x, w_of);
  };
  if (d.rhw == 0) {
    // rhw does not change along the span (a quad facing the screen): adding
    // a zero step leaves every lane as it is, so one divide serves them all.
    const __m128 w = Reciprocal<kTexturing>(rhw);
    fill([w](__m128) { return w; });
  } else {
    fill([](__m128 lanes_rhw) { return Reciprocal<kTexturing>(lanes_rhw); });
  }
}

template <Texturing kTexturing, bool kBilinear, bool kPowerOfTwo, bool kModulate, DepthMode kDepth,
          bool kBlend, bool kSourceAlpha>
void FillPoints(const SpanContext& context, const PointGroup* groups, int count) {
  Shader<kTexturing, kBilinear, kPowerOfTwo, kModulate, kDepth, kBlend, kSourceAlpha> shader(context);
  const Target& target = context.target;
  // In chunks, each in two passes: first where every group's texels are
  // (asking the cache for them), then the groups in order. The texel loads
  // of a line's scattered pixels then overlap instead of waiting one by one.
  constexpr int kChunkGroups = 16;
  Located texels[kChunkGroups];
  for (int chunk = 0; chunk < count; chunk += kChunkGroups) {
    const std::span chunk_groups(groups + chunk, static_cast<std::size_t>(std::min(kChunkGroups, count - chunk)));
    for (std::size_t i = 0; i < chunk_groups.size(); ++i) {
      const PointGroup& group = chunk_groups[i];
      texels[i] = shader.Locate(Reciprocal<kTexturing>(_mm_load_ps(group.rhw)), _mm_load_ps(group.u_rhw),
                                _mm_load_ps(group.v_rhw));
      shader.Prefetch(texels[i]);
    }
    for (std::size_t i = 0; i < chunk_groups.size(); ++i) {
      const PointGroup& group = chunk_groups[i];
      shader.Recolour(group.diffuse);
      const auto address = [&group](std::uint16_t* buffer, int pitch, int lane) {
        return buffer + static_cast<std::ptrdiff_t>(group.y[lane]) * pitch + group.x[lane];
      };
      ScatteredPixels at;
      for (int lane = 0; lane < 4; ++lane) {
        at.colour[lane] = address(target.pixels, target.pitch, lane);
        if constexpr (kDepth != DepthMode::Off) at.depth[lane] = address(target.depth, target.depth_pitch, lane);
      }
      const __m128i depth = _mm_cvtps_epi32(_mm_mul_ps(_mm_load_ps(group.z), _mm_set1_ps(kDepthScale)));
      shader.Shade(at, LaneMask(4), depth, texels[i]);
    }
  }
}

// ---- selection --------------------------------------------------------------

template <Texturing kT, bool kF, bool kP, bool kM, DepthMode kD, bool kB, bool kA>
constexpr PixelFunctions kFunctions{FillSpan<kT, kF, kP, kM, kD, kB, kA>, FillPoints<kT, kF, kP, kM, kD, kB, kA>};

template <Texturing kT, bool kF, bool kP, bool kM, DepthMode kD>
PixelFunctions WithBlend(const PixelState& s) {
  if (!s.blend) return kFunctions<kT, kF, kP, kM, kD, false, false>;
  // RGB565 texels are opaque and modulation keeps their alpha: weighing
  // them by it is weighing by one.
  const bool by_alpha = s.blend_source_alpha && kT != Texturing::Rgb565;
  return by_alpha ? kFunctions<kT, kF, kP, kM, kD, true, true> : kFunctions<kT, kF, kP, kM, kD, true, false>;
}

template <Texturing kT, bool kF, bool kP, bool kM>
PixelFunctions WithDepth(const PixelState& s) {
  switch (s.depth) {
    case DepthMode::Off: return WithBlend<kT, kF, kP, kM, DepthMode::Off>(s);
    case DepthMode::Test: return WithBlend<kT, kF, kP, kM, DepthMode::Test>(s);
    case DepthMode::TestWrite: break;
  }
  return WithBlend<kT, kF, kP, kM, DepthMode::TestWrite>(s);
}

template <Texturing kT, bool kF>
PixelFunctions WithWrap(const PixelState& s, bool modulate) {
  if (s.texture->power_of_two) {
    return modulate ? WithDepth<kT, kF, true, true>(s) : WithDepth<kT, kF, true, false>(s);
  }
  return modulate ? WithDepth<kT, kF, false, true>(s) : WithDepth<kT, kF, false, false>(s);
}

template <Texturing kT>
PixelFunctions Textured(const PixelState& s, bool modulate) {
  return s.bilinear ? WithWrap<kT, true>(s, modulate) : WithWrap<kT, false>(s, modulate);
}

}  // namespace

InstructionSet BestInstructionSet() {
  static const InstructionSet best =
      __builtin_cpu_supports("avx2") ? InstructionSet::Avx2 : InstructionSet::Sse2;
  return best;
}

PixelFunctions SelectPixelFunctions(const PixelState& state, bool modulate, InstructionSet set) {
  if (state.texture == nullptr) return WithDepth<Texturing::None, false, false, false>(state);
  const TextureView& texture = *state.texture;
  const bool bilinear_rgb565 = texture.format == TexelFormat::Rgb565 && texture.power_of_two && state.bilinear;
  if (set == InstructionSet::Avx2 && bilinear_rgb565) {
    // Eight-wide where AVX2 has a path: spans of unmodulated texels, straight
    // or added (lines keep the four-pixel pipeline: their pixels come four
    // at a time), and points of modulated ones not blended.
    if (!modulate) {
      PixelFunctions functions = WithDepth<Texturing::Rgb565, true, true, false>(state);
      functions.span = state.blend ? Avx2AddedBilinearRgb565Span(state.depth) : Avx2BilinearRgb565Span(state.depth);
      return functions;
    }
    if (!state.blend) {
      PixelFunctions functions = WithDepth<Texturing::Rgb565, true, true, true>(state);
      functions.points = Avx2ModulatedBilinearRgb565Points(state.depth);
      return functions;
    }
  }
  if (state.texture->format == TexelFormat::Argb4444) {
    return Textured<Texturing::Argb4444>(state, modulate);
  }
  return Textured<Texturing::Rgb565>(state, modulate);
}

}  // namespace platform::raster
