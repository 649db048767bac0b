#include "platform/raster/clipper.h"

#include <algorithm>
#include <cmath>

namespace platform::raster {
namespace {

constexpr int kPlaneCount = 7;

// The far plane goes first: it bounds w for the planes after it. A vertex far
// beyond it, as the inside end of an edge across the near plane, would swamp
// the new vertex (t rounds to 1, and the far end's coordinates cancel out).
constexpr int kPlaneOrder[kPlaneCount] = {1, 0, 2, 3, 4, 5, 6};

// Signed distance to plane p: inside when >= 0. Outcode computes the same.
float Distance(const ClipVertex& v, int plane) {
  switch (plane) {
    case 0: return v.z;                          // near
    case 1: return v.w - v.z;                    // far
    case 2: return v.x + kGuardBand * v.w;       // left of the guard band
    case 3: return kGuardBand * v.w - v.x;       // right
    case 4: return v.y + kGuardBand * v.w;       // bottom
    case 5: return kGuardBand * v.w - v.y;       // top
    default: return v.w - kMinimumW;             // behind or at the eye
  }
}

// The point where the edge from `in` (inside) to `out` crosses the plane.
// Always computed from the inside end, so an edge shared by two triangles
// gives both of them the very same new vertex.
ClipVertex Intersect(const ClipVertex& in, float d_in, const ClipVertex& out, float d_out) {
  const float t = d_in / (d_in - d_out);
  const auto lerp = [t](float a, float b) { return a + t * (b - a); };
  return {lerp(in.x, out.x), lerp(in.y, out.y), lerp(in.z, out.z),
          lerp(in.w, out.w), lerp(in.u, out.u), lerp(in.v, out.v)};
}

void ClipToPlane(const ClipPolygon& from, ClipPolygon& to, int plane) {
  to.count = 0;
  const auto emit = [&to](const ClipVertex& v, bool original) {
    to.vertices[to.count] = v;
    to.original[to.count] = original;
    ++to.count;
  };
  for (int i = 0; i < from.count; ++i) {
    const ClipVertex& p = from.vertices[i];
    const ClipVertex& q = from.vertices[(i + 1) % from.count];
    const float dp = Distance(p, plane), dq = Distance(q, plane);
    const bool p_in = dp >= 0, q_in = dq >= 0;
    if (p_in) emit(p, from.original[i]);
    if (p_in && !q_in) emit(Intersect(p, dp, q, dq), false);  // runs along the plane from here
    if (!p_in && q_in) emit(Intersect(q, dq, p, dp), from.original[i]);
  }
}

// Moves a vertex the clipper made into the volume where rounding (or a
// precision the float could not hold) left it outside; false when it is
// infinite or not a number. A vertex inside is left as it is: each bound is
// the very test Outcode makes.
bool HoldInside(ClipVertex& v) {
  const bool finite = std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
                      std::isfinite(v.w) && std::isfinite(v.u) && std::isfinite(v.v);
  if (!finite) return false;
  v.w = std::max(v.w, kMinimumW);
  const float band = kGuardBand * v.w;
  v.x = std::clamp(v.x, -band, band);
  v.y = std::clamp(v.y, -band, band);
  v.z = std::clamp(v.z, 0.0f, v.w);
  return true;
}

}  // namespace

void ClipPolygonToPlanes(ClipPolygon& polygon, unsigned planes) {
  ClipPolygon scratch;
  for (const int plane : kPlaneOrder) {
    if ((planes & (1u << plane)) == 0) continue;
    ClipToPlane(polygon, scratch, plane);
    polygon = scratch;
    if (polygon.count == 0) return;
  }
  if (polygon.count < 3) polygon.count = 0;
  for (int i = 0; i < polygon.count; ++i) {
    if (!HoldInside(polygon.vertices[i])) polygon.count = 0;
  }
}

bool ClipSegmentToPlanes(ClipVertex& a, ClipVertex& b, unsigned planes) {
  for (const int plane : kPlaneOrder) {
    if ((planes & (1u << plane)) == 0) continue;
    const float da = Distance(a, plane), db = Distance(b, plane);
    const bool a_in = da >= 0, b_in = db >= 0;
    if (!a_in && !b_in) return false;
    if (!a_in) a = Intersect(b, db, a, da);
    if (!b_in) b = Intersect(a, da, b, db);
  }
  return HoldInside(a) && HoldInside(b);
}

}  // namespace platform::raster
