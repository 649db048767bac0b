#include "platform/raster/triangle_setup.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace platform::raster {
namespace {

std::array<float, 4> ToArray(const Attributes& a) { return {a.z, a.rhw, a.u_rhw, a.v_rhw}; }

// Top to bottom; vertices on the same row keep their order.
void SortByRow(Snapped (&s)[3]) {
  const auto order = [&s](int i, int j) {
    if (s[j].y < s[i].y) std::swap(s[i], s[j]);
  };
  order(0, 1);
  order(1, 2);
  order(0, 1);
}

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {  // d > 0
  const std::int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

// Walks one edge down the pixel rows: `column` is the first pixel column
// whose centre is at or right of the edge on the current row. Exact integer
// stepping, so every triangle that has this edge finds the same columns.
class EdgeWalker {
 public:
  EdgeWalker(Snapped top, Snapped bottom, int row)
      : denominator_((bottom.y - top.y) * kSubpixels) {
    const std::int64_t dx = bottom.x - top.x, dy = bottom.y - top.y;
    // Crossing at row r, times 16 dy: top.x dy + (16 r - top.y) dx.
    const std::int64_t numerator = top.x * dy + (std::int64_t{row} * kSubpixels - top.y) * dx;
    column_ = CeilDiv(numerator, denominator_);
    remainder_ = column_ * denominator_ - numerator;
    const std::int64_t per_row = dx * kSubpixels;  // the next row's centre line is 16 below
    step_whole_ = FloorDiv(per_row, denominator_);
    step_part_ = per_row - step_whole_ * denominator_;
  }
  std::int64_t Column() const { return column_; }
  void NextRow() {  // without a branch: the carry is as likely as not
    remainder_ -= step_part_;
    const std::int64_t borrow = remainder_ >> 63;  // -1 when the remainder went below zero
    remainder_ += borrow & denominator_;
    column_ += step_whole_ - borrow;
  }

 private:
  std::int64_t denominator_, column_ = 0, remainder_ = 0, step_whole_ = 0, step_part_ = 0;
};

// Plane equations of the attributes over the screen.
struct Gradients {
  double x0, y0;
  double base[4], dx[4], dy[4];

  Gradients(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, Snapped sa,
            Snapped sb, Snapped sc) {
    x0 = double(sa.x) / kSubpixels;
    y0 = double(sa.y) / kSubpixels;
    const double x1 = double(sb.x - sa.x) / kSubpixels, y1 = double(sb.y - sa.y) / kSubpixels;
    const double x2 = double(sc.x - sa.x) / kSubpixels, y2 = double(sc.y - sa.y) / kSubpixels;
    const double det = x1 * y2 - x2 * y1;
    const auto va = ToArray(a.attributes), vb = ToArray(b.attributes), vc = ToArray(c.attributes);
    for (int i = 0; i < 4; ++i) {
      const double d1 = double{vb[i]} - va[i], d2 = double{vc[i]} - va[i];
      base[i] = va[i];
      dx[i] = (d1 * y2 - d2 * y1) / det;
      dy[i] = (d2 * x1 - d1 * x2) / det;
    }
  }
  // base + dx (x - x0) + dy (y - y0) in double, two attributes per register.
  Attributes At(int x, int y) const {
    const __m128d from_x = _mm_set1_pd(double(x) - x0), from_y = _mm_set1_pd(double(y) - y0);
    const auto pair = [&](int i) {
      const __m128d along_x = _mm_add_pd(_mm_loadu_pd(base + i), _mm_mul_pd(_mm_loadu_pd(dx + i), from_x));
      return _mm_cvtpd_ps(_mm_add_pd(along_x, _mm_mul_pd(_mm_loadu_pd(dy + i), from_y)));
    };
    float out[4];
    _mm_storeu_ps(out, _mm_movelh_ps(pair(0), pair(2)));
    return {out[0], out[1], out[2], out[3]};
  }
  Attributes StepX() const {
    return {float(dx[0]), float(dx[1]), float(dx[2]), float(dx[3])};
  }
};

int Clamp(std::int64_t v, int low, int high) {
  return static_cast<int>(std::clamp<std::int64_t>(v, low, high));
}

}  // namespace

Rows TriangleRows(Snapped a, Snapped b, Snapped c, const Scissor& scissor) {
  const std::int64_t top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
  const int first = Clamp(CeilDiv(top, kSubpixels), scissor.y0, scissor.y1);
  return {first, Clamp(CeilDiv(bottom, kSubpixels), first, scissor.y1)};
}

Rows LineRows(const ScreenLine& line, const Scissor& scissor) {
  const float top = std::min(line.a.y, line.b.y), bottom = std::max(line.a.y, line.b.y);
  const int first = Clamp(static_cast<std::int64_t>(std::floor(top)) - 1, scissor.y0, scissor.y1);
  return {first, Clamp(static_cast<std::int64_t>(std::ceil(bottom)) + 2, first, scissor.y1)};
}

void ShortRows::BeginTriangle(const SpanContext& context, PointFunction points) {
  if (points != points_) Flush(context);
  points_ = points;
  // A new group: lanes left over in the last one repeat its last pixel.
  if (count_ % 4 != 0) {
    PointGroup& last = groups_[count_ / 4];
    const int from = count_ % 4 - 1;
    for (int lane = from + 1; lane < 4; ++lane) last.RepeatLane(from, lane);
    count_ += 4 - count_ % 4;
  }
  if (count_ == 4 * kGroupsPerCall) Flush(context);
  triangle_begin_ = count_;
}

[[gnu::always_inline]] inline void ShortRows::Add(const SpanContext& context, int y, int x_begin, int x_end,
                                                   const Attributes& start) {
  // z, rhw, u_rhw, v_rhw in one register: lane by lane start + k x step.
  const __m128 from = _mm_loadu_ps(&start.z), step = _mm_loadu_ps(&context.step_x.z);
  const std::uint32_t diffuse = context.diffuse;
  int count = count_;  // a local, which the stores into the groups cannot change
  for (int x = x_begin; x < x_end; ++x) {
    const __m128 at = _mm_add_ps(from, _mm_mul_ps(_mm_set1_ps(static_cast<float>(x - x_begin)), step));
    PointGroup& group = groups_[count / 4];
    const int lane = count % 4;
    group.x[lane] = x;
    group.y[lane] = y;
    group.z[lane] = _mm_cvtss_f32(at);
    group.rhw[lane] = _mm_cvtss_f32(_mm_shuffle_ps(at, at, 1));
    group.u_rhw[lane] = _mm_cvtss_f32(_mm_shuffle_ps(at, at, 2));
    group.v_rhw[lane] = _mm_cvtss_f32(_mm_shuffle_ps(at, at, 3));
    group.diffuse = diffuse;
    if (++count == 4 * kGroupsPerCall) {
      count_ = count;
      Flush(context);
      count = 0;
    }
  }
  count_ = count;
}

void ShortRows::Flush(const SpanContext& context) {
  if (count_ == 0) return;
  // Lanes past the last pixel repeat it, values and all.
  PointGroup& last = groups_[(count_ - 1) / 4];
  const int from = (count_ - 1) % 4;
  for (int lane = from + 1; lane < 4; ++lane) last.RepeatLane(from, lane);
  const int groups = (count_ + 3) / 4;
  Clear();  // before the call, which may throw
  points_(context, groups_, groups);
}

void FillTriangle(SpanContext& context, const PixelFunctions& functions, const Scissor& scissor,
                  ShortRows& short_rows, const SnappedVertex& a, const SnappedVertex& b,
                  const SnappedVertex& c) {
  const Snapped corners[3] = {a.snapped, b.snapped, c.snapped};
  if (SnappedWinding(corners[0], corners[1], corners[2]) == 0) return;

  Snapped s[3] = {corners[0], corners[1], corners[2]};
  SortByRow(s);
  const Snapped top = s[0], mid = s[1], bottom = s[2];
  // The long edge (top to bottom) is on the left when mid lies right of it.
  const bool long_edge_left =
      (mid.x - top.x) * (bottom.y - top.y) - (mid.y - top.y) * (bottom.x - top.x) > 0;

  // Rows whose centre line lies in [top.y, bottom.y).
  const int first_row = Clamp(CeilDiv(top.y, kSubpixels), scissor.y0, scissor.y1);
  const int mid_row = Clamp(CeilDiv(mid.y, kSubpixels), first_row, scissor.y1);
  const int end_row = Clamp(CeilDiv(bottom.y, kSubpixels), mid_row, scissor.y1);
  if (first_row >= end_row) return;

  const Gradients gradients(a.screen, b.screen, c.screen, corners[0], corners[1], corners[2]);
  context.step_x = gradients.StepX();
  short_rows.BeginTriangle(context, functions.points);
  const auto fill_row = [&](int y, std::int64_t long_column, std::int64_t short_column) {
    const int x_begin = Clamp(long_edge_left ? long_column : short_column, scissor.x0, scissor.x1);
    const int x_end = Clamp(long_edge_left ? short_column : long_column, scissor.x0, scissor.x1);
    if (x_end - x_begin > ShortRows::kLongest) {
      if (short_rows.HoldsEarlier()) short_rows.Flush(context);
      functions.span(context, y, x_begin, x_end, gradients.At(x_begin, y));
    } else if (x_begin < x_end) {
      short_rows.Add(context, y, x_begin, x_end, gradients.At(x_begin, y));
    }
  };
  // The walkers are locals that the rows take columns from, so they stay in registers.
  EdgeWalker long_edge(top, bottom, first_row);
  if (first_row < mid_row) {
    EdgeWalker upper(top, mid, first_row);
    for (int y = first_row; y < mid_row; ++y, long_edge.NextRow(), upper.NextRow()) {
      fill_row(y, long_edge.Column(), upper.Column());
    }
  }
  if (mid_row < end_row) {
    EdgeWalker lower(mid, bottom, mid_row);
    for (int y = mid_row; y < end_row; ++y, long_edge.NextRow(), lower.NextRow()) {
      fill_row(y, long_edge.Column(), lower.Column());
    }
  }
}

}  // namespace platform::raster
