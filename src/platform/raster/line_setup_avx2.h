#pragma once
// The line set-up with AVX2 doubles, for processors that have it
// (BestInstructionSet() says so); the same pixels as the SSE2 one.
#include "platform/raster/triangle_setup.h"

namespace platform::raster {

void Avx2DrawLines(SpanContext& context, PointFunction points, const Scissor& scissor,
                   std::span<const ScreenLine> lines);

}  // namespace platform::raster
