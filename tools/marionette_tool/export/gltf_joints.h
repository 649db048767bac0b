#pragma once
// The joint nodes' transforms for one pose, from the character drawing's own
// world matrices: a node's transform is its parent's world transform
// inverted times its own, since rotations add up as Euler angles along the
// chain and a joint's position is turned by its own angle factor.
#include <array>
#include <vector>

#include "core/indexed_list.h"
#include "gltf_axes.h"
#include "model/model_records.h"
#include "model/playback_state.h"

namespace marionette::tool::gltf {

struct JointTransform {
  Vec3 translation;                 // metres
  std::array<double, 4> rotation;  // unit quaternion x, y, z, w
};

// Metres per world unit of the placed character, for `metres` per model unit.
double MetresPerWorldUnit(double metres);

// The glTF world matrix of bone `number`'s joint frame in `pose`: the
// character placed at the origin, unturned.
Mat4 JointWorld(const core::IndexedList<PoseEntry>& pose, std::int16_t number, double metres);

// Bone b's transform at element b - 1, relative to its parent's joint node
// (to the scene for a bone without a parent).
std::vector<JointTransform> JointLocals(const ModelRecord& model,
                                        const core::IndexedList<PoseEntry>& pose, double metres);

}  // namespace marionette::tool::gltf
