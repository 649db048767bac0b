#pragma once
// Set-up of screen-space triangles and lines: which pixels they cover and the
// attribute values the back end starts each span with.
//
// Conventions: pixel centres at integer coordinates; vertices snapped to
// 1/16 pixel; a pixel is covered when its centre is inside the triangle, and
// on an edge only when the edge is a top or left one (so triangles that share
// an edge never both draw, and never both miss, a pixel on it). Lines cover
// one pixel per step along their major axis, both end pixels included.
#include <cmath>
#include <cstdint>
#include <span>

#include "platform/raster/raster.h"

namespace platform::raster {

// A vertex after the divide by w and the viewport mapping.
struct ScreenVertex {
  float x = 0, y = 0;
  Attributes attributes;
};

// Pixels a draw may touch: x0 <= x < x1, y0 <= y < y1.
struct Scissor {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline constexpr int kSubpixels = 16;  // per pixel, in each direction

// A position in 1/16-pixel units.
struct Snapped {
  std::int64_t x = 0, y = 0;
};

inline Snapped Snap(const ScreenVertex& v) {
  return {std::llrint(double{v.x} * kSubpixels), std::llrint(double{v.y} * kSubpixels)};
}

// A screen vertex with its snapped position, snapped once for every triangle
// that shares it.
struct SnappedVertex {
  ScreenVertex screen;
  Snapped snapped;
};

inline SnappedVertex WithSnapped(const ScreenVertex& v) { return {v, Snap(v)}; }

// Twice the signed area in 1/16-pixel units: positive when the triangle turns
// clockwise on the screen (y grows downwards), 0 when flat.
inline std::int64_t SnappedWinding(Snapped a, Snapped b, Snapped c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Rows of triangles too short for a span of their own: a span takes four
// pixels at a time, so a row of four or fewer would leave lanes empty. Their
// pixels wait here for the point pipeline in full groups instead, each with
// the very values the span would have given its lane (start + k x step, in
// float), many groups per call so that the back end sets up once for many
// small triangles of a draw. Each triangle starts a group of its own, so no
// group holds a pixel twice, and the point function draws groups in order:
// pixels end as if each triangle were drawn at once, provided the waiting
// ones are drawn (Flush) before any other pixel of the draw.
class ShortRows {
 public:
  static constexpr int kLongest = 4;

  // The next triangle's rows go through `points`; those of earlier
  // triangles that used another function are drawn first.
  void BeginTriangle(const SpanContext& context, PointFunction points);
  // The pixels x_begin to x_end - 1 of row y, `start` at x_begin (inlined
  // into FillTriangle, its only caller).
  void Add(const SpanContext& context, int y, int x_begin, int x_end, const Attributes& start);
  // Whether pixels of earlier triangles wait.
  bool HoldsEarlier() const { return triangle_begin_ > 0; }
  void Flush(const SpanContext& context);
  // Forgets what waits (a draw that stopped on an error leaves it behind).
  void Clear() { count_ = triangle_begin_ = 0; }

 private:
  static constexpr int kGroupsPerCall = 32;
  PointFunction points_ = nullptr;
  PointGroup groups_[kGroupsPerCall];
  int count_ = 0;           // pixels in groups_, lanes included that were left to repeat
  int triangle_begin_ = 0;  // where the current triangle's pixels begin
};

// Fills the covered pixels inside the scissor (rows of up to four pixels
// through `functions.points`, by way of `short_rows`, longer ones through
// `functions.span`); sets context.step_x. The caller flushes `short_rows`
// at the end of the draw.
void FillTriangle(SpanContext& context, const PixelFunctions& functions, const Scissor& scissor,
                  ShortRows& short_rows, const SnappedVertex& a, const SnappedVertex& b,
                  const SnappedVertex& c);

// A line between two screen vertices, drawn in one flat colour (ARGB).
struct ScreenLine {
  ScreenVertex a, b;
  std::uint32_t colour = 0;
};

// The rows [first, end) of the scissor that a primitive's pixels may lie on;
// for a triangle exactly those FillTriangle visits, for a line a row more on
// each side than its ends'.
struct Rows {
  int first = 0, end = 0;
};
Rows TriangleRows(Snapped a, Snapped b, Snapped c, const Scissor& scissor);
Rows LineRows(const ScreenLine& line, const Scissor& scissor);

// Hands the lines' pixels inside the scissor to `points` in groups of four
// steps (line_steps.h), line after line; both instruction sets give the same
// groups.
void DrawLines(SpanContext& context, PointFunction points, const Scissor& scissor,
               std::span<const ScreenLine> lines, InstructionSet set = BestInstructionSet());

}  // namespace platform::raster
