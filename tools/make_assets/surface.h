#pragma once
// A closed textured surface as the modelling builds it: vertices with their
// texture coordinates, and triangles wound so their front faces outwards.
#include <array>
#include <vector>

#include "point3.h"

namespace marionette::assets {

struct SurfaceVertex {
  Point3 position;
  double tu = 0, tv = 0;
};

struct Surface {
  std::vector<SurfaceVertex> vertices;
  std::vector<std::array<int, 3>> triangles;  // vertex numbers within this surface
};

}  // namespace marionette::assets
