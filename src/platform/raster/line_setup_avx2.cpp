// The line set-up (line_steps.h) with its four doubles in one AVX2 register:
// the same IEEE operations per lane as the SSE2 pairs, so the same pixels.
// This file alone of the line set-up is compiled for AVX2.
#include "platform/raster/line_setup_avx2.h"

#include <immintrin.h>

#include "platform/raster/line_steps.h"

namespace platform::raster {
namespace {

struct Avx2Doubles {
  using D = __m256d;

  static D Set(double x) { return _mm256_set1_pd(x); }
  static D FromFloats(__m128 v) { return _mm256_cvtps_pd(v); }
  static D FromInts(__m128i v) { return _mm256_cvtepi32_pd(v); }
  static D Add(D a, D b) { return _mm256_add_pd(a, b); }
  static D Sub(D a, D b) { return _mm256_sub_pd(a, b); }
  static D Mul(D a, D b) { return _mm256_mul_pd(a, b); }
  static D Div(D a, D b) { return _mm256_div_pd(a, b); }
  static D Min(D a, D b) { return _mm256_min_pd(a, b); }
  static D Max(D a, D b) { return _mm256_max_pd(a, b); }
  static D And(D a, D b) { return _mm256_and_pd(a, b); }
  static D Or(D a, D b) { return _mm256_or_pd(a, b); }
  static D AndNot(D a, D b) { return _mm256_andnot_pd(a, b); }
  static D LessOrEqual(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LE_OS); }
  static D GreaterOrEqual(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_GE_OS); }
  static D Equal(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static int SignBits(D v) { return _mm256_movemask_pd(v); }

  static void Store(double* to, D v) { _mm256_store_pd(to, v); }

  static __m128 ToFloats(D v) { return _mm256_cvtpd_ps(v); }

  static __m128i Truncate(D x) { return _mm256_cvttpd_epi32(x); }

  static __m128i Min(__m128i a, __m128i b) { return _mm_min_epi32(a, b); }
  static __m128i Max(__m128i a, __m128i b) { return _mm_max_epi32(a, b); }
  static __m128i Select(__m128i mask, __m128i a, __m128i b) { return _mm_blendv_epi8(b, a, mask); }
};

}  // namespace

void Avx2DrawLines(SpanContext& context, PointFunction points, const Scissor& scissor,
                   std::span<const ScreenLine> lines) {
  DrawLineSteps<Avx2Doubles>(context, points, scissor, lines);
}

}  // namespace platform::raster
