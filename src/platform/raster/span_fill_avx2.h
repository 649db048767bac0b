#pragma once
// The back end's most common spans, eight pixels at a time with AVX2, for
// processors that have it: bilinear RGB565 texels of a power-of-two texture,
// not modulated, straight to RGB565 pixels or added to them. Their arithmetic
// is the four-pixel SSE2 path's, lane for lane, so they draw the same pixels.
#include "platform/raster/raster.h"

namespace platform::raster {

// The span function for a depth mode; call only where AVX2 runs
// (BestInstructionSet() says so).
SpanFunction Avx2BilinearRgb565Span(DepthMode depth);

// The same, the texels added to the target (the title picture), filtered as
// the SSE2 path filters texels it adds.
SpanFunction Avx2AddedBilinearRgb565Span(DepthMode depth);

}  // namespace platform::raster
