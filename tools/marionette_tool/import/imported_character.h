#pragma once
// The character file and body pictures made from a glTF figure's rigid parts
// and their sampled motion.
#include <tiny_gltf.h>

#include <array>
#include <vector>

#include "body_pictures.h"
#include "model/model_records.h"
#include "part_motion.h"
#include "rigid_parts.h"

namespace marionette::tool::import {

struct ImportedCharacter {
  ModelRecord model;
  std::array<Picture, 3> pictures;  // texture slots 1 to 3: head, skin, foot
};

// Part i becomes bone i + 1, clip j animation j + 1. Each bone's keys, one at
// every frame, are the Euler angles that turn its mesh as the glTF turns the
// part, less its parent's (the evaluation adds them up along the chain); its
// offset is its joint's place in its parent's frame, the root's at
// `reference`, lifted so that the lowest point of animation 2 stands on the
// ground.
ImportedCharacter BuildCharacter(const tinygltf::Model& model, const std::vector<Part>& parts,
                                 const std::vector<Clip>& clips, const std::vector<PartFrame>& reference,
                                 double metres);

}  // namespace marionette::tool::import
