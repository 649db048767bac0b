#pragma once
// A part's mesh as the character drawing hands it over: vertices from
// element 0 with the upper bound as their count (one spare at the end, two
// when that makes the bound even, as the folded meshes need), indices from
// element 1, each triangle's winding turned for the program's mirror. The
// vertex colours are glTF's linear ones sRGB-encoded into the program's bytes;
// a picture baked into them is multiplied in linear light, as glTF defines.
#include <tiny_gltf.h>

#include "body_pictures.h"
#include "model/model_records.h"
#include "rigid_parts.h"

namespace marionette::tool::import {

struct MeshPlacement {
  glm::dmat3 turn{1};  // drawn before the part's rotation (euler_angles.h)
  double metres = 1;   // per model unit
  // The part's body picture; none for a bone drawn without one, whose
  // vertex colours then carry the picture's colour.
  const PictureAtlas* atlas = nullptr;
  // The mesh's texture coordinates are folded onto the picture's halves after
  // loading: they are written unfolded so the fold brings them back.
  bool folded = false;
};

MeshRecord PartMesh(const tinygltf::Model& model, const Part& part, const MeshPlacement& placement);

// A mesh that draws nothing, for a bone that only carries others' joints.
MeshRecord EmptyMesh();

}  // namespace marionette::tool::import
