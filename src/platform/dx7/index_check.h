#pragma once
// The device's check of an index list, for the device and for whoever wants
// to know beforehand what a draw call will accept.
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

namespace platform {

// Where the first index that names none of `vertex_count` vertices is, or
// `count` when every one does; eight indices at a time, then the rest.
inline std::int32_t FirstBadIndex(const std::int16_t* indices, std::int32_t count,
                                  std::int32_t vertex_count) {
  const __m128i highest = _mm_set1_epi16(static_cast<std::int16_t>(std::min(vertex_count, 32768) - 1));
  std::int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
    const __m128i bad = _mm_or_si128(_mm_cmplt_epi16(v, _mm_setzero_si128()), _mm_cmpgt_epi16(v, highest));
    if (_mm_movemask_epi8(bad) != 0) break;
  }
  while (i < count && indices[i] >= 0 && indices[i] < vertex_count) ++i;
  return i;
}

}  // namespace platform
