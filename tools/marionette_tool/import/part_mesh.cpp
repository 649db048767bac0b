/*
 * Builds the mesh record of one part from its vertices and triangles. PartMesh sizes the arrays,
 * converts each vertex through Vertex, fills the spare elements, writes the indices and last
 * unfolds the texture coordinates if the placement asks for it. A picture reaches the mesh in one
 * of two ways: through coordinates into the atlas, or, without an atlas, baked into the vertex
 * colours.
 */
#include "part_mesh.h"

#include <algorithm>
#include <cmath>

#include "core/checked.h"
#include "gltf_axes.h"
#include "srgb.h"

namespace marionette::tool::import {
namespace {

using gltf::ModelVector;

// A linear glTF colour as the program's sRGB-encoded bytes.
D3DCOLOR Colour(const glm::dvec3& rgb) {
  // The clamp keeps each level within 0 to 255, so that no channel spills into its neighbour's
  // bits when shifted.
  auto level = [](double channel) {
    return static_cast<D3DCOLOR>(std::lround(255 * gltf::SrgbFromLinear(std::clamp(channel, 0.0, 1.0))));
  };
  return 0xFF000000u | level(rgb.r) << 16 | level(rgb.g) << 8 | level(rgb.b);
}

// A picture's sRGB colour as linear, to multiply with a linear colour as glTF does.
glm::dvec3 Linear(const glm::dvec3& srgb) {
  return {gltf::LinearFromSrgb(srgb.r), gltf::LinearFromSrgb(srgb.g), gltf::LinearFromSrgb(srgb.b)};
}

D3DLVERTEX Vertex(const tinygltf::Model& model, const PartVertex& source, const MeshPlacement& placement) {
  // A row vector times the transpose equals turn * vector.
  const glm::dvec3 p = ModelVector(source.position, placement.metres) * glm::transpose(placement.turn);
  D3DLVERTEX vertex;
  vertex.x = core::ToFloat(p.x), vertex.y = core::ToFloat(p.y), vertex.z = core::ToFloat(p.z);
  glm::dvec3 colour(source.colour);
  // A negative image index means no picture, and the vertex colour stands alone.
  if (placement.atlas == nullptr && source.image >= 0) colour *= Linear(SampleImage(model.images[source.image], source.uv));
  vertex.color = vertex.specular = Colour(colour);
  if (placement.atlas != nullptr) {
    const glm::dvec2 uv = placement.atlas->Place(source.image, source.uv);
    vertex.tu = core::ToFloat(uv.x), vertex.tv = core::ToFloat(uv.y);
  }
  return vertex;
}

// Elements 1 to u/2 are halved after loading, u/2 + 1 to u halved and moved
// onto the right half; element 0 keeps its value.
void Unfold(IndexedList<D3DLVERTEX>& vertices) {
  const std::int64_t upper = vertices.UpperBound();
  for (std::int64_t element = 1; element <= upper; ++element) {
    D3DLVERTEX& v = vertices[element];
    // With an upper bound of 5, elements 1 and 2 take the first form and 3 to 5 the second. There
    // 0.7 is written as 0.4, which the fold turns into 0.2 + 0.5 = 0.7.
    v.tu = core::ToFloat(element <= upper / 2 ? 2.0 * v.tu : 2.0 * v.tu - 1);
  }
}

}  // namespace

MeshRecord PartMesh(const tinygltf::Model& model, const Part& part, const MeshPlacement& placement) {
  // Vertices without a triangle count for nothing here.
  if (part.triangles.empty()) return EmptyMesh();
  const std::size_t count = part.vertices.size();
  MeshRecord mesh;
  // The bound comes out odd: 4 vertices give 5 and 5 give 7, leaving elements 4 to 5 or 5 to 7 as
  // spares.
  mesh.Vertices.Redim(0, count % 2 == 0 ? count + 1 : count + 2);
  for (std::size_t v = 0; v < count; ++v) mesh.Vertices[static_cast<std::int64_t>(v)] = Vertex(model, part.vertices[v], placement);
  for (std::int64_t spare = static_cast<std::int64_t>(count); spare <= mesh.Vertices.UpperBound(); ++spare) {
    // Repeating vertex 0 keeps the spares from adding a place the mesh does not have.
    mesh.Vertices[spare] = count > 0 ? mesh.Vertices[0] : D3DLVERTEX{};
  }
  mesh.Indices.Redim(1, 3 * part.triangles.size());
  std::int64_t next = 1;
  for (const auto& triangle : part.triangles) {
    for (const std::size_t corner : gltf::kCornerOrder) mesh.Indices[next++] = core::ToInt16(triangle[corner]);
  }
  // Must follow the filling of the spares: the halves are split by the upper bound, so the
  // unfolding covers those too.
  if (placement.folded) Unfold(mesh.Vertices);
  return mesh;
}

MeshRecord EmptyMesh() {
  MeshRecord mesh;
  mesh.Vertices.Redim(0, 1);
  mesh.Indices.Redim(0, 1);
  return mesh;
}

}  // namespace marionette::tool::import
