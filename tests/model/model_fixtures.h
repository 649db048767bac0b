#pragma once
// Small models built in code, for the model and animation tests.
#include <initializer_list>
#include <utility>

#include "model/model_records.h"

namespace marionette::fixtures {

// A track whose rotation keys are numbered from `lower` (1 in ordinary files).
inline Track MakeTrack(std::initializer_list<std::pair<std::int16_t, D3DVECTOR>> keys,
                       std::int64_t lower = 1) {
  Track track;
  if (keys.size() == 0) return track;
  track.RotFrames.Redim(lower, keys.size());
  track.RotKeys.Redim(lower, keys.size());
  std::int64_t number = lower;
  for (const auto& [frame, value] : keys) {
    track.RotFrames[number] = frame;
    track.RotKeys[number] = value;
    ++number;
  }
  return track;
}

inline SkeletonBone MakeBone(std::int16_t parent, D3DVECTOR offset, D3DVECTOR base_rot = {}) {
  SkeletonBone bone;
  bone.Parent = parent;
  bone.Offset = offset;
  bone.BaseRot = base_rot;
  bone.Transform._11 = bone.Transform._22 = bone.Transform._33 = bone.Transform._44 = 1;
  return bone;
}

// Animation `number` of `model` with the given tracks for bones 1, 2, ...
inline void AddAnimation(ModelRecord& model, std::int16_t number, std::int16_t last_frame,
                         std::initializer_list<Track> tracks) {
  if (model.Anims.Empty()) model.Anims.Redim(1, 3);
  Animation& animation = model.Anims[number];
  animation.Label = "anim";
  animation.LastFrame = last_frame;
  animation.Tracks.Redim(1, tracks.size());
  std::int64_t bone = 1;
  for (const Track& track : tracks) animation.Tracks[bone++] = track;
}

// Bone 1 at (0, 10, 0) turned 90 degrees about z; bone 2 five units further
// along its parent's turned y axis. No keys.
inline ModelRecord TwoBoneChain() {
  ModelRecord model;
  model.Bones.Redim(1, 2);
  model.Bones[1] = MakeBone(0, {0, 10, 0}, {0, 0, 90});
  model.Bones[2] = MakeBone(1, {0, 5, 0});
  model.BoneCount = 2;
  AddAnimation(model, 2, 30, {Track{}, Track{}});
  return model;
}

// Three bones with keyed tracks, a mesh and labels: every kind of field.
inline ModelRecord KeyedChain() {
  ModelRecord model;
  model.Meshes.Redim(0, 2);
  model.Meshes[1].Vertices.Redim(0, 3);
  model.Meshes[1].Vertices[1].x = 4;
  model.Meshes[1].Indices.Redim(0, 4);
  model.Meshes[1].Indices[2] = 2;
  model.Bones.Redim(1, 3);
  model.Bones[1] = MakeBone(0, {0, 0, 0});
  model.Bones[1].Label = "hips";
  model.Bones[2] = MakeBone(1, {0, -20, 0}, {5, 0, 0});
  model.Bones[3] = MakeBone(2, {0, -20, 0});
  model.Bones[3].MeshIndex = 1;
  model.BoneCount = 3;
  Track keyed = MakeTrack({{1, {0, 0, 0}}, {5, {30, 0, 0}}, {9, {-10, 2, 0}}, {12, {0, 0, 0}}});
  keyed.FramesA.Redim(1, 2);
  AddAnimation(model, 2, 16, {keyed, MakeTrack({{1, {10, 0, 0}}}), MakeTrack({})});
  return model;
}

}  // namespace marionette::fixtures
