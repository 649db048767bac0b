#pragma once
// Where the front end hands a draw's set-up primitives: drawn at once
// (PrimitiveDrawer) or kept for the bands of a frame (BandedFrame).
#include <cstdint>

#include "platform/raster/raster.h"
#include "platform/raster/triangle_setup.h"

namespace platform::raster {

class PrimitiveSink {
 public:
  // A draw starts: its target, texture and scissor. What an earlier draw
  // left half-done after an error is forgotten.
  virtual void BeginDraw(const SpanContext& context, const Scissor& scissor) = 0;
  // A triangle in the flat colour `colour` (ARGB), its pixels through `functions`.
  virtual void Triangle(const PixelFunctions& functions, std::uint32_t colour, const SnappedVertex& a,
                        const SnappedVertex& b, const SnappedVertex& c) = 0;
  virtual void Line(PointFunction points, const ScreenLine& line) = 0;
  // The draw's primitives are all handed over.
  virtual void EndDraw() = 0;

 protected:
  ~PrimitiveSink() = default;
};

}  // namespace platform::raster
