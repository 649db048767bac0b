#pragma once
// Draws each primitive of a draw as it comes, inside the draw's scissor: the
// short rows of its triangles wait in full groups, its lines are drawn many
// at a time, and both are drawn by the end of the draw. One thread draws the
// whole target with it; a band of a frame is drawn with it, its scissor cut
// to the band's rows.
#include <vector>

#include "platform/raster/primitive_sink.h"

namespace platform::raster {

class PrimitiveDrawer final : public PrimitiveSink {
 public:
  PrimitiveDrawer();  // all memory is taken here, none per draw

  void BeginDraw(const SpanContext& context, const Scissor& scissor) override;
  void Triangle(const PixelFunctions& functions, std::uint32_t colour, const SnappedVertex& a,
                const SnappedVertex& b, const SnappedVertex& c) override;
  void Line(PointFunction points, const ScreenLine& line) override;
  void EndDraw() override;

 private:
  void DrawPendingLines();

  SpanContext context_;
  Scissor scissor_;
  ShortRows short_rows_;
  static constexpr int kLineCapacity = 512;
  std::vector<ScreenLine> lines_;  // kLineCapacity entries, the first line_count_ pending
  int line_count_ = 0;
  PointFunction line_points_ = nullptr;  // the pending lines' pixel function
};

}  // namespace platform::raster
