#pragma once
// Small characters for the export tests: boxes on bones, built in code.
#include <array>

#include "model/model_records.h"
#include "model_fixtures.h"

namespace marionette::fixtures {

// A box about `centre` with half sides `half`: corners 0 to 7 (bit 0 of the
// corner number is +x, bit 1 +y, bit 2 +z) and one element more, since the
// drawing hands over `upper bound` vertices and indices. Each triangle is
// wound as the program draws front faces: (v1 - v0) x (v2 - v0) points out
// of the box. Texture coordinates and colours differ from corner to corner.
inline MeshRecord Box(D3DVECTOR centre, D3DVECTOR half) {
  MeshRecord mesh;
  mesh.Vertices.Redim(0, 9);
  for (int c = 0; c < 8; ++c) {
    D3DLVERTEX& v = mesh.Vertices[c];
    v.x = centre.x + (c & 1 ? half.x : -half.x);
    v.y = centre.y + (c & 2 ? half.y : -half.y);
    v.z = centre.z + (c & 4 ? half.z : -half.z);
    v.color = 0xFF000000u | static_cast<std::uint32_t>(c) * 0x1F2F3Fu;
    v.tu = static_cast<float>(c & 1) * 0.75f + 0.125f;
    v.tv = static_cast<float>(c >> 1 & 1) * 0.5f + static_cast<float>(c >> 2) * 0.25f;
  }
  mesh.Indices.Redim(0, 37);
  std::int64_t at = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const int b = 1 << ((axis + 1) % 3), c = 1 << ((axis + 2) % 3);
    for (int side = 0; side < 2; ++side) {
      const int base = side << axis;
      const std::array<int, 4> ring = {base, base | b, base | b | c, base | c};
      // The ring turns about +axis from b towards c: its normal is +axis,
      // which is outward on the + side only.
      for (const auto& corners : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        for (int k = 0; k < 3; ++k) {
          const int corner = side == 1 ? corners[static_cast<std::size_t>(k)]
                                       : corners[static_cast<std::size_t>(k == 0 ? 0 : 3 - k)];
          mesh.Indices[at++] = static_cast<std::int16_t>(ring[static_cast<std::size_t>(corner)]);
        }
      }
    }
  }
  return mesh;
}

// `count` bones, each with its own box on mesh `bone` (meshes 0 to count,
// mesh 0 not drawn; meshes 1 and 2 always exist for the split) and a
// keyed walk of animation 2; animations 1 and 3 have no tracks.
inline ModelRecord BoxFigure(std::int16_t count) {
  ModelRecord model;
  model.Meshes.Redim(0, static_cast<std::size_t>(std::max<std::int16_t>(count, 2) + 1));
  for (std::int16_t m = 0; m <= model.Meshes.UpperBound(); ++m) {
    model.Meshes[m] = Box({0, -6, 0}, {2 + static_cast<float>(m), 6, 1.5f});
  }
  model.Bones.Redim(1, static_cast<std::size_t>(count));
  for (std::int16_t b = 1; b <= count; ++b) {
    model.Bones[b] = MakeBone(static_cast<std::int16_t>(b - 1), {b == 1 ? 0.0f : 1.0f, -12, 0.5f});
    model.Bones[b].MeshIndex = b;
    model.Bones[b].Label = "part " + std::to_string(b);
  }
  model.BoneCount = count;
  model.Anims.Redim(1, 3);
  Animation& walk = model.Anims[2];
  walk.Label = "swing";
  walk.LastFrame = 24;
  walk.Tracks.Redim(1, static_cast<std::size_t>(count));
  for (std::int16_t b = 1; b <= count; ++b) {
    const float swing = 10.0f * static_cast<float>(b);
    walk.Tracks[b] = MakeTrack({{1, {0, 0, 0}}, {2, {2, 0, 0}}, {9, {swing, 0, 0}}, {17, {-swing, 0, 0}},
                                {22, {0, 0, 0}}});
  }
  return model;
}

}  // namespace marionette::fixtures
