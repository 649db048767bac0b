#pragma once
// A left-handed camera for the rasterizer's tests: eye at height `eye_height`
// above the origin, looking along +z, a square field of view of 90 degrees.
#include "platform/raster/front_end.h"

namespace platform::raster::testing {

inline Matrix LevelCamera(float eye_height, float near_plane, float far_plane) {
  Matrix m;
  const float q = far_plane / (far_plane - near_plane);
  m.m[0][0] = 1;  // cot(45 degrees)
  m.m[1][1] = 1;
  m.m[2][2] = q;
  m.m[2][3] = 1;
  // Translation by -eye_height in y, then the projection's row 4.
  m.m[3][1] = -eye_height;
  m.m[3][2] = -q * near_plane;
  return m;
}

}  // namespace platform::raster::testing
