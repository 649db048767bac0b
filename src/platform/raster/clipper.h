#pragma once
// Clipping in homogeneous clip space, before the divide by w: the near plane
// (z >= 0), the far plane (z <= w), a guard band of kGuardBand viewports on
// each side (so screen coordinates stay small enough for exact edge
// arithmetic; the viewport itself is enforced per pixel by the scissor) and a
// floor on w. Attributes are linear in clip space, so they are interpolated
// as they are.
#include <array>

namespace platform::raster {

constexpr float kGuardBand = 8.0f;

struct ClipVertex {
  float x = 0, y = 0, z = 0, w = 0, u = 0, v = 0;
};

// One bit per plane the vertex lies outside of; 0 when inside all of them.
unsigned Outcode(const ClipVertex& v);

// A convex polygon; `original[i]` says whether the edge from vertex i to the
// next one is part of a triangle edge (false: made by a clip plane).
struct ClipPolygon {
  static constexpr int kCapacity = 3 + 7;  // a triangle gains at most one vertex per plane
  std::array<ClipVertex, kCapacity> vertices;
  std::array<bool, kCapacity> original;
  int count = 0;
};

// Clips against the planes in `planes` (the union of the vertices' outcodes).
void ClipPolygonToPlanes(ClipPolygon& polygon, unsigned planes);

// Clips a segment in place; false when nothing of it is left.
bool ClipSegmentToPlanes(ClipVertex& a, ClipVertex& b, unsigned planes);

}  // namespace platform::raster
