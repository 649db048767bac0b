#pragma once
// Lines: one pixel per step along the major axis, both end pixels included.
// At step s, t = clamp((s - from) / length, 0, 1) along the major axis; the
// pixel across is RoundHalfAway(start + t x delta) and the attributes are
// a + t x (b - a), all in double. Four steps go through at a time, lane for
// lane the same IEEE operations as one step at a time, with the doubles of
// `Lanes`: two SSE2 registers (line_setup.cpp) or one AVX2 register
// (line_setup_avx2.cpp). Everything here has internal linkage, so the two
// files, built for different processors, share no function.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "platform/raster/triangle_setup.h"

namespace platform::raster {
namespace {

// std::llround without the library call: for |x| < 2^52, x - trunc(x) is
// exact. Clipped coordinates are far smaller; anything else takes the library's way.
inline std::int64_t RoundHalfAway(double x) {
  if (!(std::abs(x) < 0x1p52)) return std::llround(x);
  const auto whole = static_cast<std::int64_t>(x);
  const double rest = x - static_cast<double>(whole);
  return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
}

inline __m128i Min(__m128i a, __m128i b) {
  const __m128i a_greater = _mm_cmpgt_epi32(a, b);
  return _mm_or_si128(_mm_and_si128(a_greater, b), _mm_andnot_si128(a_greater, a));
}

// The number of leading indices of [0, n) for which `holds` is true (it is
// true on a prefix).
template <class Predicate>
int PrefixLength(int n, Predicate holds) {
  int low = 0, high = n;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (holds(middle)) low = middle + 1;
    else high = middle;
  }
  return low;
}

// The steps of a line whose pixels are inside the scissor, four at a time.
// `Lanes::D` holds four doubles; Lanes has their arithmetic, bit operations
// and conversions (Truncate for |x| < 2^31).
template <class Lanes>
class LineSteps {
  using D = typename Lanes::D;

 public:
  // Without branches (but for lines that leave the scissor across): which
  // axis is major and which way the steps go change from line to line.
  LineSteps(const ScreenVertex& a, const ScreenVertex& b, const Scissor& scissor) {
    const __m128d start = _mm_setr_pd(a.x, a.y), end = _mm_setr_pd(b.x, b.y);
    const __m128d delta = _mm_sub_pd(end, start);
    const __m128d size = _mm_andnot_pd(_mm_set1_pd(-0.0), delta);
    const __m128d x_major = _mm_cmpge_pd(_mm_unpacklo_pd(size, size), _mm_unpackhi_pd(size, size));
    const bool is_x_major = _mm_movemask_pd(x_major) != 0;
    const __m128d from = Oriented(start, x_major), to = Oriented(end, x_major);
    const __m128d along = Oriented(delta, x_major);
    const double length = MajorOf(along), across_from = AcrossOf(from), across_to = AcrossOf(to);
    x_major_ = _mm_castpd_si128(x_major);
    from_ = Lanes::Set(MajorOf(from));
    // A point: t = 0.
    const __m128d point = _mm_cmpeq_pd(along, _mm_setzero_pd());
    length_ = Lanes::Set(MajorOf(_mm_or_pd(_mm_and_pd(point, _mm_set1_pd(1.0)), _mm_andnot_pd(point, along))));
    t_kept_ = Lanes::AllOnes(length != 0);
    across_start_ = Lanes::Set(across_from);
    across_delta_ = Lanes::Set(AcrossOf(along));
    // Indexed rather than chosen, so that no branch picks them.
    const int bounds[4] = {scissor.x0, scissor.y0, scissor.x1, scissor.y1};
    const int major_axis = is_x_major ? 0 : 1, across_axis = 1 - major_axis;
    across_low_ = bounds[across_axis];
    across_end_ = bounds[2 + across_axis];
    held_low_ = Lanes::Set(across_low_ - 1.0);
    held_high_ = Lanes::Set(across_end_);
    const float va[4] = {a.attributes.z, a.attributes.rhw, a.attributes.u_rhw, a.attributes.v_rhw};
    const float vb[4] = {b.attributes.z, b.attributes.rhw, b.attributes.u_rhw, b.attributes.v_rhw};
    for (int i = 0; i < 4; ++i) {
      attribute_start_[i] = Lanes::Set(va[i]);
      attribute_delta_[i] = Lanes::Set(double{vb[i]} - va[i]);
    }
    const std::int64_t first = RoundHalfAway(MajorOf(from)), last = RoundHalfAway(MajorOf(to));
    backwards_ = _mm_set1_epi32(last < first ? -1 : 0);
    KeepInsideMajor(first, last, bounds[major_axis], bounds[2 + major_axis]);
    // Every pixel across lies between the ends' own coordinates (t x delta
    // runs from 0 to delta exactly), so lines well inside need no search.
    if (!(std::min(across_from, across_to) >= across_low_ &&
          std::max(across_from, across_to) <= across_end_ - 1)) {
      KeepInsideAcross(AcrossOf(along) >= 0);
    }
  }

  int GroupCount() const { return (count_ + 3) / 4; }

  // Steps 4 g to 4 g + 3 of the kept ones; lanes past the last repeat it.
  void Group(int g, PointGroup& out) const {
    const __m128i index = Min(_mm_add_epi32(_mm_set1_epi32(4 * g), _mm_setr_epi32(0, 1, 2, 3)),
                              _mm_set1_epi32(count_ - 1));
    const __m128i major = StepAt(index);
    const D t = T(major);
    const __m128i across = Across(t);
    // x is the major step where x is the major axis, else the pixel across; y the other.
    const __m128i swap = _mm_and_si128(_mm_xor_si128(major, across), x_major_);
    _mm_store_si128(reinterpret_cast<__m128i*>(out.x), _mm_xor_si128(across, swap));
    _mm_store_si128(reinterpret_cast<__m128i*>(out.y), _mm_xor_si128(major, swap));
    float* const attributes[4] = {out.z, out.rhw, out.u_rhw, out.v_rhw};
    for (int i = 0; i < 4; ++i) {
      const D value = Lanes::Add(attribute_start_[i], Lanes::Mul(t, attribute_delta_[i]));
      _mm_store_ps(attributes[i], Lanes::ToFloats(value));
    }
  }

 private:
  // (major, across) of an (x, y) pair; `x_major` all ones or all zeros.
  static __m128d Oriented(__m128d xy, __m128d x_major) {
    return _mm_or_pd(_mm_and_pd(x_major, xy), _mm_andnot_pd(x_major, _mm_shuffle_pd(xy, xy, 1)));
  }
  static double MajorOf(__m128d v) { return _mm_cvtsd_f64(v); }
  static double AcrossOf(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

  // Steps outside the scissor along the major axis give no pixel.
  void KeepInsideMajor(std::int64_t first, std::int64_t last, int low, int end) {
    const std::int64_t kept_low = std::max<std::int64_t>(std::min(first, last), low);
    const std::int64_t kept_high = std::min<std::int64_t>(std::max(first, last), end - 1);
    count_ = static_cast<int>(std::max<std::int64_t>(kept_high - kept_low + 1, 0));
    first_step_ = static_cast<int>(last >= first ? kept_low : kept_high);
  }

  // The pixel across moves one way along the line (`rising`: towards higher
  // rows or columns), so the steps whose pixel is inside the scissor are one
  // run: keep that.
  void KeepInsideAcross(bool rising) {
    const auto across_at = [this](int index) {
      return _mm_cvtsi128_si32(Across(T(StepAt(_mm_set1_epi32(index)))));
    };
    const int skipped = PrefixLength(count_, [&](int index) {
      const int v = across_at(index);
      return rising ? v < across_low_ : v >= across_end_;
    });
    const int kept_end = PrefixLength(count_, [&](int index) {
      const int v = across_at(index);
      return rising ? v < across_end_ : v >= across_low_;
    });
    first_step_ = _mm_cvtsi128_si32(StepAt(_mm_set1_epi32(skipped)));
    count_ = std::max(kept_end - skipped, 0);
  }

  // The major coordinate of step `index` of the kept ones.
  __m128i StepAt(__m128i index) const {
    const __m128i signed_index = _mm_sub_epi32(_mm_xor_si128(index, backwards_), backwards_);
    return _mm_add_epi32(_mm_set1_epi32(first_step_), signed_index);
  }

  // clamp((s - from) / length, 0, 1). Max turns a -0 into +0, which
  // changes no sum it goes into but for the sign of a zero.
  D T(__m128i step) const {
    const D t = Lanes::Div(Lanes::Sub(Lanes::FromInts(step), from_), length_);
    return Lanes::And(Lanes::Min(Lanes::Max(t, Lanes::Set(0.0)), Lanes::Set(1.0)), t_kept_);
  }

  // The pixel across at each step. Values are first held to one pixel
  // beyond the scissor on either side (where they stay outside it), so any
  // input, even not a number, rounds inside the 32-bit range.
  __m128i Across(D t) const {
    const D x = Lanes::Add(across_start_, Lanes::Mul(t, across_delta_));
    // Max gives its second operand, `low`, for not a number.
    const D held = Lanes::Min(Lanes::Max(x, held_low_), held_high_);
    // Half away from zero: adding the double just below 1/2, with the
    // value's sign, reaches the next whole number exactly when the value
    // is at or past a half (|x| < 2^31 here), and truncation does the rest.
    const D bias = Lanes::Or(Lanes::And(held, Lanes::Set(-0.0)), Lanes::Set(0.49999999999999994));
    return Lanes::Truncate(Lanes::Add(held, bias));
  }

  __m128i x_major_;    // all ones where x is the major axis
  __m128i backwards_;  // all ones where the steps go down
  int first_step_ = 0, count_ = 0;
  D from_, length_, t_kept_, across_start_, across_delta_;
  int across_low_, across_end_;
  D held_low_, held_high_;  // one pixel beyond the scissor across
  D attribute_start_[4], attribute_delta_[4];
};

// Hands the lines' groups to `points` in order, many lines per call, so that
// the back end sets up its state once for all of them.
template <class Lanes>
void DrawLineSteps(SpanContext& context, PointFunction points, const Scissor& scissor,
                   std::span<const ScreenLine> lines) {
  context.step_x = Attributes{};
  constexpr int kGroupsPerCall = 64;
  PointGroup groups[kGroupsPerCall];
  int used = 0;
  for (const ScreenLine& line : lines) {
    const LineSteps<Lanes> steps(line.a, line.b, scissor);
    for (int g = 0; g < steps.GroupCount(); ++g) {
      if (used == kGroupsPerCall) {
        points(context, groups, used);
        used = 0;
      }
      steps.Group(g, groups[used]);
      groups[used++].diffuse = line.colour;
    }
  }
  if (used > 0) points(context, groups, used);
}

}  // namespace
}  // namespace platform::raster
