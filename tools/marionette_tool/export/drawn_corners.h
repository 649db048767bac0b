#pragma once
// A part's triangles as glTF vertices that any viewer draws as the device
// does: the device shades flat, each triangle in its first vertex's colour,
// where a glTF viewer blends the corners' colours. So every corner carries
// its triangle's colour, and a vertex that triangles of different colours
// share is repeated, one copy per colour.
#include <cstdint>
#include <vector>

#include "render/draw_character.h"

namespace marionette::tool::gltf {

struct DrawnCorners {
  // The drawn vertices in order, then the copies; per vertex:
  std::vector<float> positions;        // x, y, z in glTF's axes and metres
  std::vector<float> tex_coords;       // u, v as drawn
  std::vector<std::uint16_t> colours;  // linear r, g, b, a, unsigned 16-bit normalized
  // Three a triangle, in glTF's corner order (kCornerOrder).
  std::vector<std::uint32_t> indices;
};

// The whole triangles of `drawn`, in a space of `metres` per unit.
DrawnCorners FlatCorners(const MeshHandOver& drawn, double metres);

}  // namespace marionette::tool::gltf
