#pragma once
// The one conversion between the program's space and glTF's, both ways.
// The program's space is left-handed with row vectors: +y up, the figure
// facing +z, its left side on -x. glTF's is right-handed with column vectors:
// +Y up, the figure facing +Z, its left side on +X, lengths in metres. So x
// is negated and lengths are scaled. Negating x mirrors, which turns every
// triangle's winding round: two of its corners swap.
#include <array>
#include <cstddef>

#include "platform/dx7/records.h"

namespace marionette::tool::gltf {

using Vec3 = std::array<double, 3>;
// Column-major, as glTF stores a node's matrix: element (row r, column c) at 4c + r.
using Mat4 = std::array<double, 16>;

// The sign each axis takes.
inline constexpr Vec3 kAxisSigns = {-1, 1, 1};

// Corner k of a glTF triangle is corner kCornerOrder[k] of the program's; the
// order is its own inverse.
inline constexpr std::array<std::size_t, 3> kCornerOrder = {0, 2, 1};

// A point of a space of `metres` per unit.
inline Vec3 ToGltf(const D3DVECTOR& p, double metres) {
  return {kAxisSigns[0] * p.x * metres, kAxisSigns[1] * p.y * metres, kAxisSigns[2] * p.z * metres};
}
inline D3DVECTOR FromGltf(const Vec3& p, double metres) {
  return {static_cast<float>(p[0] / (kAxisSigns[0] * metres)),
          static_cast<float>(p[1] / (kAxisSigns[1] * metres)),
          static_cast<float>(p[2] / (kAxisSigns[2] * metres))};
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
    g[12 + r] = kAxisSigns[r] * m.At(4, Row(r)) * to_metres;
  }
  g[15] = 1;
  return g;
}
inline D3DMATRIX FromGltf(const Mat4& g, double from_metres, double to_metres) {
  D3DMATRIX m{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) {
      m.At(Row(c), Row(r)) = static_cast<float>(g[4 * c + r] * from_metres /
                                     (kAxisSigns[r] * kAxisSigns[c] * to_metres));
    }
    m.At(4, Row(r)) = static_cast<float>(g[12 + r] / (kAxisSigns[r] * to_metres));
  }
  m._44 = 1;
  return m;
}

}  // namespace marionette::tool::gltf
