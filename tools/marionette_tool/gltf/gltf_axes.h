#pragma once
// The one conversion between the program's space and glTF's, both ways, for
// the export and the import. The program's space is left-handed with row
// vectors: +y up, the figure facing +z, its left side on -x. glTF's is
// right-handed with column vectors: +Y up, the figure facing +Z, its left side
// on +X, lengths in metres. So x is negated and lengths are scaled. Negating x
// mirrors, which turns every triangle's winding round: two of its corners swap.
#include <array>
#include <cstddef>
#include <glm/glm.hpp>

#include "platform/dx7/records.h"

namespace marionette::tool::gltf {

// Metres per model unit by default: our character, 300 units from sole to
// crown, stands 1.8 m tall; the export's and the import's, so the two are inverses.
inline constexpr double kDefaultMetresPerUnit = 0.006;

using Vec3 = std::array<double, 3>;
// Column-major, as glTF stores a node's matrix: element (row r, column c) at 4c + r.
using Mat4 = std::array<double, 16>;

// The sign each axis takes.
inline constexpr Vec3 kAxisSigns = {-1, 1, 1};

// Corner k of a glTF triangle is corner kCornerOrder[k] of the program's; the
// order is its own inverse.
inline constexpr std::array<std::size_t, 3> kCornerOrder = {0, 2, 1};

// A coordinate on `axis` of a space of `metres` per unit, in glTF's metres, and back.
inline double ToGltfLength(double value, std::size_t axis, double metres) {
  return kAxisSigns[axis] * value * metres;
}
inline double FromGltfLength(double value, std::size_t axis, double metres) {
  return value / (kAxisSigns[axis] * metres);
}

// A point of a space of `metres` per unit.
inline Vec3 ToGltf(const D3DVECTOR& p, double metres) {
  return {ToGltfLength(p.x, 0, metres), ToGltfLength(p.y, 1, metres), ToGltfLength(p.z, 2, metres)};
}
inline D3DVECTOR FromGltf(const Vec3& p, double metres) {
  return {static_cast<float>(FromGltfLength(p[0], 0, metres)), static_cast<float>(FromGltfLength(p[1], 1, metres)),
          static_cast<float>(FromGltfLength(p[2], 2, metres))};
}

// Axis index 0 to 2 as the program's matrix row or column, from 1.
inline constexpr int Row(std::size_t axis) { return static_cast<int>(axis) + 1; }

// An affine matrix of the program (row vectors, points in its last row) from
// a space of `from_metres` per unit into one of `to_metres` per unit, as the
// glTF matrix from metres to metres.
inline Mat4 ToGltf(const D3DMATRIX& m, double from_metres, double to_metres) {
  Mat4 g{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) {
      g[4 * c + r] = kAxisSigns[r] * kAxisSigns[c] * m.At(Row(c), Row(r)) * to_metres / from_metres;
    }
    g[12 + r] = ToGltfLength(m.At(4, Row(r)), r, to_metres);
  }
  g[15] = 1;
  return g;
}

// The same in double precision on glm's vectors, as the import computes: a
// glTF vector in model units, and a glTF turn (column vectors) as the
// program's turn of row vectors.
inline glm::dvec3 ModelVector(const glm::dvec3& v, double metres) {
  return {FromGltfLength(v.x, 0, metres), FromGltfLength(v.y, 1, metres), FromGltfLength(v.z, 2, metres)};
}
inline glm::dmat3 ModelTurn(const glm::dmat3& rotation) {
  const glm::dmat3 signs(glm::dvec3(kAxisSigns[0], 0, 0), glm::dvec3(0, kAxisSigns[1], 0),
                         glm::dvec3(0, 0, kAxisSigns[2]));
  return glm::transpose(signs * rotation * signs);
}

}  // namespace marionette::tool::gltf
