#pragma once
// Lines: one pixel per step along the major axis, both end pixels included.
// At step s, t = clamp((s - from) / length, 0, 1) along the major axis; the
// pixel across is RoundHalfAway(start + t x delta) and the attributes are
// a + t x (b - a), all in double. Lines are set up four at a time, one per
// lane, and their steps go through four at a time: lane for lane the same
// IEEE operations as one line and one step at a time, with the doubles of
// `Lanes`: two SSE2 registers (line_setup.cpp) or one AVX2 register
// (line_setup_avx2.cpp). Everything here has internal linkage, so the two
// files, built for different processors, share no function.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/raster/triangle_setup.h"

namespace platform::raster {
namespace {

// Half away from zero, for |x| < 2^31: adding the double just below 1/2,
// with the value's sign, reaches the next whole number exactly when the
// value is at or past a half, and truncation does the rest.
template <class Lanes>
__m128i RoundHalfAway(typename Lanes::D x) {
  const auto bias = Lanes::Or(Lanes::And(x, Lanes::Set(-0.0)), Lanes::Set(0.49999999999999994));
  return Lanes::Truncate(Lanes::Add(x, bias));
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

// The set-up of four lines at once, one line per lane, without branches:
// which axis is major and which way the steps go change from line to line.
// `Lanes::D` holds four doubles; Lanes has their arithmetic, comparisons, bit
// operations and conversions (Truncate for |x| < 2^31), and Min, Max and
// Select of four 32-bit integers.
static_assert(sizeof(ScreenVertex) == 6 * sizeof(float) && offsetof(ScreenLine, b) == sizeof(ScreenVertex));

template <class Lanes>
class LineBatch {
  using D = typename Lanes::D;
  static constexpr double kInfinity = std::numeric_limits<double>::infinity();

 public:
  // Lines 0 to n - 1 of `lines` (n from 1 to 4); lanes from n on repeat the last.
  LineBatch(const ScreenLine* lines, int n, const Scissor& scissor) {
    // Per line, from its first float: a.x, a.y, a.z, a.rhw | a.u_rhw, a.v_rhw, b.x, b.y | b.z, b.rhw, b.u_rhw, b.v_rhw.
    __m128 r[3][4];
    for (int i = 0; i < 4; ++i) {
      const auto* line = reinterpret_cast<const float*>(&lines[std::min(i, n - 1)]);
      for (int k = 0; k < 3; ++k) r[k][i] = _mm_loadu_ps(line + 4 * k);
    }
    for (auto& quarter : r) _MM_TRANSPOSE4_PS(quarter[0], quarter[1], quarter[2], quarter[3]);
    const D ax = Lanes::FromFloats(r[0][0]), ay = Lanes::FromFloats(r[0][1]);
    const D bx = Lanes::FromFloats(r[1][2]), by = Lanes::FromFloats(r[1][3]);
    const __m128 va[4] = {r[0][2], r[0][3], r[1][0], r[1][1]};
    for (int i = 0; i < 4; ++i) {
      const D start = Lanes::FromFloats(va[i]);
      Lanes::Store(attribute_start[i], start);
      Lanes::Store(attribute_delta[i], Lanes::Sub(Lanes::FromFloats(r[2][i]), start));
    }
    const D dx = Lanes::Sub(bx, ax), dy = Lanes::Sub(by, ay);
    const D sign = Lanes::Set(-0.0);
    const D x_major = Lanes::GreaterOrEqual(Lanes::AndNot(sign, dx), Lanes::AndNot(sign, dy));
    x_major_bits = Lanes::SignBits(x_major);
    const auto pick = [&](D x_value, D y_value) { return Select(x_major, x_value, y_value); };
    const D from_v = pick(ax, ay), to = pick(bx, by), along = pick(dx, dy);
    const D across_from = pick(ay, ax), across_to = pick(by, bx);
    Lanes::Store(from, from_v);
    // A point: t = (s - from) / infinity = 0 (held to +0 as every t).
    Lanes::Store(length, Select(Lanes::Equal(along, Lanes::Set(0.0)), Lanes::Set(kInfinity), along));
    Lanes::Store(across_start, across_from);
    Lanes::Store(across_delta, pick(dy, dx));
    const auto bound = [&](int x, int y) { return pick(Lanes::Set(x), Lanes::Set(y)); };
    const D major_low = bound(scissor.x0, scissor.y0), major_end = bound(scissor.x1, scissor.y1);
    const D across_low_v = bound(scissor.y0, scissor.x0), across_end_v = bound(scissor.y1, scissor.x1);
    Store(across_low, Lanes::Truncate(across_low_v));
    Store(across_end, Lanes::Truncate(across_end_v));
    const D held_low_v = Lanes::Sub(across_low_v, Lanes::Set(1.0));
    Lanes::Store(held_low, held_low_v);
    Lanes::Store(held_high, across_end_v);
    KeepInsideMajor(from_v, to, major_low, major_end);
    // Every pixel across lies between the ends' own coordinates (t x delta
    // runs from 0 to delta exactly), so lines well inside need no search; an
    // end that is not a number is not inside.
    const D across_last = Lanes::Sub(across_end_v, Lanes::Set(1.0));
    const auto inside = [&](D v) {
      return Lanes::And(Lanes::GreaterOrEqual(v, across_low_v), Lanes::LessOrEqual(v, across_last));
    };
    inside_across_bits = Lanes::SignBits(Lanes::And(inside(across_from), inside(across_to)));
  }

  // Per lane; `backwards` is all ones where the steps go down.
  alignas(32) double from[4], length[4], across_start[4], across_delta[4];
  alignas(32) double held_low[4], held_high[4];  // one pixel beyond the scissor across
  alignas(32) double attribute_start[4][4], attribute_delta[4][4];  // [attribute][lane]
  alignas(16) std::int32_t backwards[4], first_step[4], count[4], across_low[4], across_end[4];
  int x_major_bits, inside_across_bits;  // bit per lane: x is the major axis; both ends inside across

 private:
  static D Select(D mask, D a, D b) { return Lanes::Or(Lanes::And(mask, a), Lanes::AndNot(mask, b)); }

  // Steps outside the scissor along the major axis give no pixel. The ends
  // are held to one pixel beyond it, where they stay outside, before they
  // are rounded (Max gives `before` for not a number).
  void KeepInsideMajor(D from_v, D to, D low, D end) {
    const D before = Lanes::Sub(low, Lanes::Set(1.0));
    const auto held = [&](D v) { return RoundHalfAway<Lanes>(Lanes::Min(Lanes::Max(v, before), end)); };
    const __m128i first = held(from_v), last = held(to);
    const __m128i back = _mm_cmpgt_epi32(first, last);
    const __m128i kept_low = Lanes::Max(Lanes::Min(first, last), Lanes::Truncate(low));
    const __m128i kept_high =
        Lanes::Min(Lanes::Max(first, last), Lanes::Truncate(Lanes::Sub(end, Lanes::Set(1.0))));
    const __m128i kept = _mm_add_epi32(_mm_sub_epi32(kept_high, kept_low), _mm_set1_epi32(1));
    Store(backwards, back);
    Store(count, Lanes::Max(kept, _mm_setzero_si128()));
    Store(first_step, Lanes::Select(back, kept_high, kept_low));
  }
  static void Store(std::int32_t* to, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(to), v); }
};

// The steps of a line whose pixels are inside the scissor, four at a time.
template <class Lanes>
class LineSteps {
  using D = typename Lanes::D;

 public:
  LineSteps(const LineBatch<Lanes>& batch, int lane)
      : x_major_(_mm_set1_epi32(batch.x_major_bits >> lane & 1 ? -1 : 0)),
        backwards_(_mm_set1_epi32(batch.backwards[lane])),
        first_step_(batch.first_step[lane]),
        count_(batch.count[lane]),
        from_(Lanes::Set(batch.from[lane])),
        length_(Lanes::Set(batch.length[lane])),
        across_start_(Lanes::Set(batch.across_start[lane])),
        across_delta_(Lanes::Set(batch.across_delta[lane])),
        across_low_(batch.across_low[lane]),
        across_end_(batch.across_end[lane]),
        held_low_(Lanes::Set(batch.held_low[lane])),
        held_high_(Lanes::Set(batch.held_high[lane])) {
    for (int i = 0; i < 4; ++i) {
      attribute_start_[i] = Lanes::Set(batch.attribute_start[i][lane]);
      attribute_delta_[i] = Lanes::Set(batch.attribute_delta[i][lane]);
    }
    if ((batch.inside_across_bits >> lane & 1) == 0) KeepInsideAcross(batch.across_delta[lane] >= 0);
  }

  int GroupCount() const { return (count_ + 3) / 4; }

  // Steps 4 g to 4 g + 3 of the kept ones; lanes past the last repeat it.
  void Group(int g, PointGroup& out) const {
    const __m128i index = Lanes::Min(_mm_add_epi32(_mm_set1_epi32(4 * g), _mm_setr_epi32(0, 1, 2, 3)),
                              _mm_set1_epi32(count_ - 1));
    const __m128i major = StepAt(index);
    const D t = T(major);
    const __m128i across = Across(t);
    // x is the major step where x is the major axis, else the pixel across; y the other.
    _mm_store_si128(reinterpret_cast<__m128i*>(out.x), Lanes::Select(x_major_, major, across));
    _mm_store_si128(reinterpret_cast<__m128i*>(out.y), Lanes::Select(x_major_, across, major));
    float* const attributes[4] = {out.z, out.rhw, out.u_rhw, out.v_rhw};
    for (int i = 0; i < 4; ++i) {
      const D value = Lanes::Add(attribute_start_[i], Lanes::Mul(t, attribute_delta_[i]));
      _mm_store_ps(attributes[i], Lanes::ToFloats(value));
    }
  }

 private:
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
    return Lanes::Min(Lanes::Max(t, Lanes::Set(0.0)), Lanes::Set(1.0));
  }

  // The pixel across at each step. Values are first held to one pixel
  // beyond the scissor on either side (where they stay outside it), so any
  // input, even not a number, rounds inside the 32-bit range.
  __m128i Across(D t) const {
    const D x = Lanes::Add(across_start_, Lanes::Mul(t, across_delta_));
    // Max gives its second operand, `low`, for not a number.
    return RoundHalfAway<Lanes>(Lanes::Min(Lanes::Max(x, held_low_), held_high_));
  }

  __m128i x_major_;    // all ones where x is the major axis
  __m128i backwards_;  // all ones where the steps go down
  int first_step_, count_;
  D from_, length_, across_start_, across_delta_;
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
  for (std::size_t first = 0; first < lines.size(); first += 4) {
    const int n = static_cast<int>(std::min<std::size_t>(4, lines.size() - first));
    const LineBatch<Lanes> batch(&lines[first], n, scissor);
    for (int lane = 0; lane < n; ++lane) {
      const LineSteps<Lanes> steps(batch, lane);
      for (int g = 0; g < steps.GroupCount(); ++g) {
        if (used == kGroupsPerCall) {
          points(context, groups, used);
          used = 0;
        }
        steps.Group(g, groups[used]);
        groups[used++].diffuse = lines[first + static_cast<std::size_t>(lane)].colour;
      }
    }
  }
  if (used > 0) points(context, groups, used);
}

}  // namespace
}  // namespace platform::raster
