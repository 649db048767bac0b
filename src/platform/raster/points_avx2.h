#pragma once
// The point pipeline of modulated bilinear RGB565 texels from a
// power-of-two texture (not blended), two groups of four at a time with
// AVX2, for processors that have it: the pixels of the character's lines and
// of its triangles' short rows. Its arithmetic is the SSE2 pipeline's, lane
// for lane, so it draws the same pixels.
#include "platform/raster/raster.h"

namespace platform::raster {

// The point function for a depth mode; call only where AVX2 runs
// (BestInstructionSet() says so).
PointFunction Avx2ModulatedBilinearRgb565Points(DepthMode depth);

}  // namespace platform::raster
