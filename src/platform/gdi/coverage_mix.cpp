#include "platform/gdi/coverage_mix.h"

#include <emmintrin.h>

namespace platform {
namespace {

// One channel: (under x (255 - coverage) + over x coverage) / 255, rounded.
std::uint8_t MixChannel(std::uint8_t under, std::uint8_t over, unsigned coverage) {
  return static_cast<std::uint8_t>((under * (255 - coverage) + over * coverage + 127) / 255);
}

void MixOne(std::uint16_t& pixel, unsigned coverage, Rgba8 colour, PixelFormat format) {
  const Rgba8 under = ToRgba8(pixel, format);
  pixel = FromRgba8({MixChannel(under.r, colour.r, coverage), MixChannel(under.g, colour.g, coverage),
                     MixChannel(under.b, colour.b, coverage), under.a},
                    format);
}

// y / 255 for y below 65535, in 16-bit lanes.
__m128i DivideBy255(__m128i y) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(y, _mm_set1_epi16(1)), _mm_srli_epi16(y, 8)), 8);
}

// MixChannel in 16-bit lanes; `over_times_coverage` is over x coverage + 127.
__m128i Mix8(__m128i under, __m128i inverse_coverage, __m128i over_times_coverage) {
  return DivideBy255(_mm_add_epi16(_mm_mullo_epi16(under, inverse_coverage), over_times_coverage));
}

// What ToRgba8 and FromRgba8 do by table, by multiplying: (v x 2105 + 140)
// >> 8 widens every 5-bit value as (v x 255 + 15) / 31 does, (v x 1036 +
// 132) >> 8 every 6-bit one, and (x x max + 127) / 255 narrows.
__m128i Widen(__m128i v, short factor, short offset) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(factor)), _mm_set1_epi16(offset)), 8);
}
__m128i Narrow(__m128i x, short max) {
  return DivideBy255(_mm_add_epi16(_mm_mullo_epi16(x, _mm_set1_epi16(max)), _mm_set1_epi16(127)));
}

// Eight RGB565 pixels; lanes of coverage 0 come back unchanged (narrowing
// undoes widening).
__m128i MixRgb565(__m128i pixels, __m128i coverage, Rgba8 colour) {
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), coverage);
  const auto over = [&coverage](std::uint8_t channel) {
    return _mm_add_epi16(_mm_mullo_epi16(_mm_set1_epi16(channel), coverage), _mm_set1_epi16(127));
  };
  const __m128i r = Widen(_mm_srli_epi16(pixels, 11), 2105, 140);
  const __m128i g = Widen(_mm_and_si128(_mm_srli_epi16(pixels, 5), _mm_set1_epi16(63)), 1036, 132);
  const __m128i b = Widen(_mm_and_si128(pixels, _mm_set1_epi16(31)), 2105, 140);
  const __m128i r5 = Narrow(Mix8(r, inverse, over(colour.r)), 31);
  const __m128i g6 = Narrow(Mix8(g, inverse, over(colour.g)), 63);
  const __m128i b5 = Narrow(Mix8(b, inverse, over(colour.b)), 31);
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r5, 11), _mm_slli_epi16(g6, 5)), b5);
}

}  // namespace

void MixCoverage(std::uint16_t* pixels, const std::uint8_t* coverage, int count, int room, Rgba8 colour,
                 PixelFormat format) {
  int i = 0;
  if (format == PixelFormat::Rgb565) {
    for (; i < count && i + 8 <= room; i += 8) {
      const __m128i lanes = _mm_unpacklo_epi8(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + i)), _mm_setzero_si128());
      const __m128i in_run = _mm_cmplt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7),
                                             _mm_set1_epi16(static_cast<short>(count - i)));
      const __m128i cover = _mm_and_si128(lanes, in_run);
      auto* at = reinterpret_cast<__m128i*>(pixels + i);
      _mm_storeu_si128(at, MixRgb565(_mm_loadu_si128(at), cover, colour));
    }
  }
  for (; i < count; ++i) {
    if (coverage[i] != 0) MixOne(pixels[i], coverage[i], colour, format);
  }
}

}  // namespace platform
