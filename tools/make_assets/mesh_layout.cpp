#include "mesh_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "core/checked.h"

namespace marionette::assets {
namespace {

// Lighting is off on the device, so each vertex carries its own shade: a key
// light from above, in front and to the right, over a bright ambient.
constexpr double kAmbient = 0.62;
constexpr double kDiffuse = 0.38;
const Point3 kLightDirection = Normalized({0.35, 0.85, 0.45});

D3DCOLOR Shade(const Point3& normal) {
  const double light = kAmbient + kDiffuse * std::max(0.0, Dot(normal, kLightDirection));
  const auto level = static_cast<D3DCOLOR>(std::lround(255 * std::min(1.0, light)));
  return 0xFF000000u | level << 16 | level << 8 | level;
}

using PositionKey = std::tuple<float, float, float>;
PositionKey KeyOf(const Point3& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// Vertex normals from the area-weighted normals of the triangles around each
// point; vertices at the same point (seams, poles, the two halves) share one.
std::map<PositionKey, Point3> PointNormals(const std::vector<const Surface*>& surfaces) {
  std::map<PositionKey, Point3> normals;
  for (const Surface* surface : surfaces) {
    for (const auto& [a, b, c] : surface->triangles) {
      const Point3& pa = surface->vertices[a].position;
      const Point3 face = Cross(surface->vertices[b].position - pa, surface->vertices[c].position - pa);
      for (int v : {a, b, c}) {
        Point3& sum = normals[KeyOf(surface->vertices[v].position)];
        sum = sum + face;
      }
    }
  }
  for (auto& [key, normal] : normals) normal = Normalized(normal);
  return normals;
}

D3DLVERTEX LitVertex(const SurfaceVertex& v, const std::map<PositionKey, Point3>& normals) {
  D3DLVERTEX out;
  out.x = core::ToFloat(v.position.x);
  out.y = core::ToFloat(v.position.y);
  out.z = core::ToFloat(v.position.z);
  const auto normal = normals.find(KeyOf(v.position));
  out.color = Shade(normal == normals.end() ? Point3{} : normal->second);
  out.specular = out.color;
  out.tu = core::ToFloat(v.tu);
  out.tv = core::ToFloat(v.tv);
  return out;
}

class MeshBuilder {
 public:
  MeshBuilder(std::int64_t vertex_count, std::vector<const Surface*> surfaces)
      : normals_(PointNormals(surfaces)) {
    mesh_.Vertices.Redim(0, static_cast<std::size_t>(vertex_count));
    std::size_t triangles = 0;
    for (const Surface* surface : surfaces) triangles += surface->triangles.size();
    mesh_.Indices.Redim(1, 3 * triangles);
  }
  // Puts the surface's vertices from element `first` on, its triangles after
  // the ones already placed, and spares up to element `end` (exclusive).
  void Place(const Surface& surface, std::int64_t first, std::int64_t end) {
    std::int64_t element = first;
    for (const SurfaceVertex& v : surface.vertices) mesh_.Vertices[element++] = LitVertex(v, normals_);
    const D3DLVERTEX spare = mesh_.Vertices[element - 1];
    while (element < end) mesh_.Vertices[element++] = spare;
    for (const auto& triangle : surface.triangles) {
      for (int v : triangle) mesh_.Indices[next_index_++] = core::ToInt16(first + v);
    }
  }
  void CopySpare(std::int64_t to, std::int64_t from) { mesh_.Vertices[to] = mesh_.Vertices[from]; }
  MeshRecord Take() { return std::move(mesh_); }

 private:
  std::map<PositionKey, Point3> normals_;
  MeshRecord mesh_;
  std::int64_t next_index_ = 1;
};

std::int64_t CountOf(const Surface& surface) { return static_cast<std::int64_t>(surface.vertices.size()); }

}  // namespace

MeshRecord PlainMesh(const Surface& surface) {
  const std::int64_t n = CountOf(surface);
  MeshBuilder builder(n + 1, {&surface});
  builder.Place(surface, 0, n + 1);
  return builder.Take();
}

MeshRecord SplitMesh(const Surface& front, const Surface& back) {
  const std::int64_t half = std::max(CountOf(front), CountOf(back) + 1);
  MeshBuilder builder(2 * half + 1, {&front, &back});
  builder.Place(front, 1, half + 1);
  builder.Place(back, half + 1, 2 * half + 1);
  builder.CopySpare(0, 1);
  return builder.Take();
}

}  // namespace marionette::assets
