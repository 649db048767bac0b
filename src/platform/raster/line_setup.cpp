// The line set-up (line_steps.h) with its doubles in pairs of SSE2
// registers, and the choice of the AVX2 one where the processor has it.
#include "platform/raster/line_setup_avx2.h"
#include "platform/raster/line_steps.h"

namespace platform::raster {
namespace {

// Four doubles: lanes 0 and 1 in `low`, 2 and 3 in `high`.
struct Sse2Doubles {
  struct D {
    __m128d low, high;
  };

  static D Set(double x) { return {_mm_set1_pd(x), _mm_set1_pd(x)}; }
  // The conversion reads just the lower two floats, so floats 2 and 3 are moved down first;
  // FromInts does the same for its integers.
  static D FromFloats(__m128 v) { return {_mm_cvtps_pd(v), _mm_cvtps_pd(_mm_movehl_ps(v, v))}; }
  static D FromInts(__m128i v) {
    return {_mm_cvtepi32_pd(v), _mm_cvtepi32_pd(_mm_unpackhi_epi64(v, v))};
  }
  static D Add(D a, D b) { return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)}; }
  static D Sub(D a, D b) { return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)}; }
  static D Mul(D a, D b) { return {_mm_mul_pd(a.low, b.low), _mm_mul_pd(a.high, b.high)}; }
  static D Div(D a, D b) { return {_mm_div_pd(a.low, b.low), _mm_div_pd(a.high, b.high)}; }
  // Where either operand is not a number, the SSE2 minimum and maximum give the second one. The
  // line set-up relies on this to hold such a coordinate to its lower bound, so the operands must
  // not be swapped.
  static D Min(D a, D b) { return {_mm_min_pd(a.low, b.low), _mm_min_pd(a.high, b.high)}; }
  static D Max(D a, D b) { return {_mm_max_pd(a.low, b.low), _mm_max_pd(a.high, b.high)}; }
  static D And(D a, D b) { return {_mm_and_pd(a.low, b.low), _mm_and_pd(a.high, b.high)}; }
  static D Or(D a, D b) { return {_mm_or_pd(a.low, b.low), _mm_or_pd(a.high, b.high)}; }
  // Complements the first operand, not the second: with -0.0 as `a` it clears the sign of `b`,
  // giving its magnitude.
  static D AndNot(D a, D b) { return {_mm_andnot_pd(a.low, b.low), _mm_andnot_pd(a.high, b.high)}; }
  static D LessOrEqual(D a, D b) { return {_mm_cmple_pd(a.low, b.low), _mm_cmple_pd(a.high, b.high)}; }
  static D GreaterOrEqual(D a, D b) { return {_mm_cmpge_pd(a.low, b.low), _mm_cmpge_pd(a.high, b.high)}; }
  static D Equal(D a, D b) { return {_mm_cmpeq_pd(a.low, b.low), _mm_cmpeq_pd(a.high, b.high)}; }
  static int SignBits(D v) { return _mm_movemask_pd(v.low) | _mm_movemask_pd(v.high) << 2; }

  // The stores are aligned: `to` must be on a 16-byte boundary and have room for four doubles.
  static void Store(double* to, D v) {
    _mm_store_pd(to, v.low);
    _mm_store_pd(to + 2, v.high);
  }

  static __m128 ToFloats(D v) { return _mm_movelh_ps(_mm_cvtpd_ps(v.low), _mm_cvtpd_ps(v.high)); }

  // SSE2 has no minimum or maximum of signed 32-bit integers, so a comparison makes the mask for
  // Select.
  static __m128i Min(__m128i a, __m128i b) { return Select(_mm_cmpgt_epi32(a, b), b, a); }
  static __m128i Max(__m128i a, __m128i b) { return Select(_mm_cmpgt_epi32(a, b), a, b); }
  // `mask` all ones or all zeros per lane.
  static __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }

  static __m128i Truncate(D x) {
    // Each conversion rounds towards zero and leaves its two integers in the low half, so the low
    // halves are joined.
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(x.low), _mm_cvttpd_epi32(x.high));
  }
};

}  // namespace

void DrawLines(SpanContext& context, PointFunction points, const Scissor& scissor,
               std::span<const ScreenLine> lines, InstructionSet set) {
  // Avx2 may be passed only where the processor has it.
  if (set == InstructionSet::Avx2) {
    Avx2DrawLines(context, points, scissor, lines);
  } else {
    DrawLineSteps<Sse2Doubles>(context, points, scissor, lines);
  }
}

}  // namespace platform::raster
