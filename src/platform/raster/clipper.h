#pragma once
// Clipping in homogeneous clip space, before the divide by w: the near plane
// (z >= 0), the far plane (z <= w), a guard band of kGuardBand viewports on
// each side (so screen coordinates stay small enough for exact edge
// arithmetic; the viewport itself is enforced per pixel by the scissor) and a
// floor on w. Attributes are linear in clip space, so they are interpolated
// as they are. Whatever the input, what is left is finite and inside all the
// planes, or nothing.
#include <emmintrin.h>

#include <array>

namespace platform::raster {

constexpr float kGuardBand = 8.0f;

struct ClipVertex {
  float x = 0, y = 0, z = 0, w = 0, u = 0, v = 0;
};

constexpr float kMinimumW = 1e-5f;

// One bit per plane the position (x, y, z, w) lies outside of; 0 when inside
// all of them. The clipper's distances, lane by lane the same operations
// (x + 8w is 8w + x, 8w - x is 8w + -x): (x + 8w, 8w - x, y + 8w, 8w - y) for
// planes 2 to 5, then (z, w - z, w - minimum) for planes 0, 1 and 6. A
// distance that is not a number counts as outside.
inline unsigned Outcode(__m128 xyzw) {
  const __m128 w = _mm_shuffle_ps(xyzw, xyzw, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128 band = _mm_mul_ps(_mm_set1_ps(kGuardBand), w);
  const __m128 xxyy = _mm_shuffle_ps(xyzw, xyzw, _MM_SHUFFLE(1, 1, 0, 0));
  const __m128 sides = _mm_add_ps(band, _mm_xor_ps(xxyy, _mm_setr_ps(0.0f, -0.0f, 0.0f, -0.0f)));
  const __m128 zz_minimum = _mm_shuffle_ps(xyzw, _mm_set1_ps(kMinimumW), _MM_SHUFFLE(0, 0, 2, 2));
  const __m128 depths = _mm_sub_ps(w, zz_minimum);                                 // w - z, w - minimum
  const __m128 ends = _mm_shuffle_ps(xyzw, depths, _MM_SHUFFLE(2, 0, 2, 2));      // z, z, w - z, w - minimum
  const auto outside = [](__m128 d) {
    return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpnge_ps(d, _mm_setzero_ps())));
  };
  const unsigned side_bits = outside(sides), end_bits = outside(ends);
  return side_bits << 2 | (end_bits & 1u) | (end_bits >> 2 & 1u) << 1 | (end_bits >> 3) << 6;
}

// A convex polygon; `original[i]` says whether the edge from vertex i to the
// next one is part of a triangle edge (false: made by a clip plane).
struct ClipPolygon {
  static constexpr int kCapacity = 3 + 7;  // a triangle gains at most one vertex per plane
  std::array<ClipVertex, kCapacity> vertices;
  std::array<bool, kCapacity> original;
  int count = 0;
};

// Clips against the planes in `planes` (the union of the vertices' outcodes);
// a polygon with a vertex that is not finite on the way is left empty.
void ClipPolygonToPlanes(ClipPolygon& polygon, unsigned planes);

// Clips a segment in place; false when nothing of it is left (or a vertex is
// not finite).
bool ClipSegmentToPlanes(ClipVertex& a, ClipVertex& b, unsigned planes);

}  // namespace platform::raster
