#pragma once
// The world matrices of the character drawing: each bone's mesh is scaled by
// the bone's own scale, moved by its pivot, turned by its pose rotation,
// moved to its joint, and then placed in the world with the character.
#include "model/model_records.h"
#include "model/playback_state.h"

namespace marionette {

// Model units to world units.
inline constexpr float kWorldScale = 0.2f;

// The character's placement: shrunk to a fifth, turned about the vertical
// axis by `angle` (radians, turned into degrees with 180 / 3.14), moved to
// `position` lifted by 30. Appended to `m`.
D3DMATRIX PlaceInWorld(const D3DMATRIX& m, const D3DVECTOR& position, float angle);

// The world matrix of one bone's mesh.
D3DMATRIX BoneWorldMatrix(const SkeletonBone& bone, const PoseEntry& pose,
                          const D3DVECTOR& position, float angle);

// The world matrix of a bone's joint frame: its pose rotation, moved to its
// joint, then placed. The bone's mesh hangs in it by its scale and pivot.
D3DMATRIX JointWorldMatrix(const PoseEntry& pose, const D3DVECTOR& position, float angle);

// The world matrix of the skeleton lines, whose vertices are joint positions.
D3DMATRIX SkeletonWorldMatrix(const D3DVECTOR& position, float angle);

}  // namespace marionette
