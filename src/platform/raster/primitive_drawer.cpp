/*
 * Batches lines that share a pixel function, while triangles go straight to FillTriangle; both use
 * the context and scissor that BeginDraw stores, and EndDraw must follow to draw what still waits.
 */
#include "platform/raster/primitive_drawer.h"

#include <span>

namespace platform::raster {

PrimitiveDrawer::PrimitiveDrawer() : lines_(kLineCapacity) {}

void PrimitiveDrawer::BeginDraw(const SpanContext& context, const Scissor& scissor) {
  context_ = context;
  scissor_ = scissor;
  short_rows_.Clear();
  line_count_ = 0;
}

void PrimitiveDrawer::Triangle(const PixelFunctions& functions, std::uint32_t colour,
                               const SnappedVertex& a, const SnappedVertex& b, const SnappedVertex& c) {
  context_.diffuse = colour;
  FillTriangle(context_, functions, scissor_, short_rows_, a, b, c);
}

void PrimitiveDrawer::Line(PointFunction points, const ScreenLine& line) {
  // Must come before line_points_ changes, since the waiting lines need the old function. With 512
  // waiting, the 513th draws them and lands in entry 0.
  if (points != line_points_ || line_count_ == kLineCapacity) DrawPendingLines();
  line_points_ = points;
  lines_[static_cast<std::size_t>(line_count_++)] = line;
}

void PrimitiveDrawer::EndDraw() {
  short_rows_.Flush(context_);
  DrawPendingLines();
}

void PrimitiveDrawer::DrawPendingLines() {
  // A draw's first line can get here with line_points_ left from an earlier draw.
  if (line_count_ == 0) return;
  const int count = line_count_;
  line_count_ = 0;  // before the call, which may throw
  DrawLines(context_, line_points_, scissor_, std::span(lines_.data(), static_cast<std::size_t>(count)));
}

}  // namespace platform::raster
