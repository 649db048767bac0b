#include "platform/raster/triangle_setup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace platform::raster {
namespace {

constexpr int kSubpixels = 16;

std::array<float, 4> ToArray(const Attributes& a) { return {a.z, a.rhw, a.u_rhw, a.v_rhw}; }

struct Snapped {
  std::int64_t x, y;
};

Snapped Snap(const ScreenVertex& v) {
  return {std::llrint(double{v.x} * kSubpixels), std::llrint(double{v.y} * kSubpixels)};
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
  void NextRow() {
    remainder_ -= step_part_;
    column_ += step_whole_;
    if (remainder_ < 0) {
      remainder_ += denominator_;
      ++column_;
    }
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
  Attributes At(double x, double y) const {
    float out[4];
    for (int i = 0; i < 4; ++i) {
      out[i] = static_cast<float>(base[i] + dx[i] * (x - x0) + dy[i] * (y - y0));
    }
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

std::int64_t SnappedWinding(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
  const Snapped sa = Snap(a), sb = Snap(b), sc = Snap(c);
  return (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);
}

void FillTriangle(SpanContext& context, SpanFunction span, const Scissor& scissor,
                  const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
  Snapped s[3] = {Snap(a), Snap(b), Snap(c)};
  const std::int64_t winding = (s[1].x - s[0].x) * (s[2].y - s[0].y) -
                               (s[1].y - s[0].y) * (s[2].x - s[0].x);
  if (winding == 0) return;
  const Gradients gradients(a, b, c, s[0], s[1], s[2]);
  context.step_x = gradients.StepX();

  std::sort(s, s + 3, [](Snapped p, Snapped q) { return p.y < q.y; });
  const Snapped top = s[0], mid = s[1], bottom = s[2];
  // The long edge (top to bottom) is on the left when mid lies right of it.
  const bool long_edge_left =
      (mid.x - top.x) * (bottom.y - top.y) - (mid.y - top.y) * (bottom.x - top.x) > 0;

  // Rows whose centre line lies in [top.y, bottom.y).
  const int first_row = Clamp(CeilDiv(top.y, kSubpixels), scissor.y0, scissor.y1);
  const int mid_row = Clamp(CeilDiv(mid.y, kSubpixels), first_row, scissor.y1);
  const int end_row = Clamp(CeilDiv(bottom.y, kSubpixels), mid_row, scissor.y1);
  if (first_row >= end_row) return;

  EdgeWalker long_edge(top, bottom, first_row);
  const auto fill_rows = [&](EdgeWalker& short_edge, int from, int to) {
    EdgeWalker& left = long_edge_left ? long_edge : short_edge;
    EdgeWalker& right = long_edge_left ? short_edge : long_edge;
    for (int y = from; y < to; ++y) {
      const int x_begin = Clamp(left.Column(), scissor.x0, scissor.x1);
      const int x_end = Clamp(right.Column(), scissor.x0, scissor.x1);
      if (x_begin < x_end) span(context, y, x_begin, x_end, gradients.At(x_begin, y));
      left.NextRow();
      right.NextRow();
    }
  };
  if (first_row < mid_row) {
    EdgeWalker upper(top, mid, first_row);
    fill_rows(upper, first_row, mid_row);
  }
  if (mid_row < end_row) {
    EdgeWalker lower(mid, bottom, mid_row);
    fill_rows(lower, mid_row, end_row);
  }
}

}  // namespace platform::raster
