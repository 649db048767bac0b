#pragma once
// The meshes of the twelve body parts, each modelled in its bone's own space
// with the bone's joint at the origin.
#include "model/model_records.h"

namespace marionette::assets {

// Meshes 1 to 12, mesh i for bone i. Meshes 1 (torso) and 2 (head) are laid
// out for the two-picture fold of their textures.
IndexedList<MeshRecord> MakeBodyMeshes();

}  // namespace marionette::assets
