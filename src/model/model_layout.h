#pragma once
// The character file's layout, written down once: every record's fields in
// file order. `Io` is the reading or the writing side; it offers
// Field(value), Text(text), PlainList(list) for lists of fixed-size elements
// and List(list, fewest_bytes, transfer_element) for lists of records.
// Records are passed as they are (const when written).
#include <cstddef>

#include "model/model_records.h"

namespace marionette {

// The fewest bytes an element of each record kind takes in the file: the
// bound that keeps a huge element count from allocating beyond the file.
constexpr std::size_t kFewestMeshBytes = 2 + 2 + 2 + 4;
constexpr std::size_t kFewestBoneBytes = 234;
constexpr std::size_t kFewestAnimationBytes = 2 + 2 + 2 + 2 + 2;
constexpr std::size_t kFewestTrackBytes = 2 + 6 * 2;
// A whole file: three empty lists and three fields.
constexpr std::size_t kFewestModelBytes = 3 * 2 + 3 * 2;

template <class Io, class Mesh>
void TransferMesh(Io& io, Mesh& mesh) {
  io.PlainList(mesh.Vertices);
  io.PlainList(mesh.Indices);
  io.Field(mesh.Unused16);
  io.Field(mesh.Unused4);
}

template <class Io, class Bone>
void TransferBone(Io& io, Bone& bone) {
  io.Field(bone.Offset);
  io.Field(bone.Pivot);
  io.Field(bone.BaseRot);
  io.Field(bone.UnusedMatrix1);
  io.Field(bone.Parent);
  io.Field(bone.UnusedMatrix2);
  io.Text(bone.Label);
  io.Field(bone.MeshIndex);
  io.Field(bone.Transform);
}

template <class Io, class Track>
void TransferTrack(Io& io, Track& track) {
  io.Field(track.Unused16);
  io.PlainList(track.KeysA);
  io.PlainList(track.RotKeys);
  io.PlainList(track.KeysC);
  io.PlainList(track.FramesA);
  io.PlainList(track.RotFrames);
  io.PlainList(track.FramesC);
}

template <class Io, class Animation>
void TransferAnimation(Io& io, Animation& animation) {
  io.Text(animation.Label);
  io.Field(animation.LastFrame);
  io.Field(animation.Unused16a);
  io.List(animation.Tracks, kFewestTrackBytes,
          [](Io& element_io, auto& track) { TransferTrack(element_io, track); });
  io.Field(animation.Unused16b);
}

template <class Io, class Model>
void TransferModel(Io& io, Model& model) {
  io.List(model.Meshes, kFewestMeshBytes,
          [](Io& element_io, auto& mesh) { TransferMesh(element_io, mesh); });
  io.Field(model.Unused16a);
  io.List(model.Bones, kFewestBoneBytes,
          [](Io& element_io, auto& bone) { TransferBone(element_io, bone); });
  io.Field(model.BoneCount);
  io.List(model.Anims, kFewestAnimationBytes,
          [](Io& element_io, auto& animation) { TransferAnimation(element_io, animation); });
  io.Field(model.Unused16b);
}

}  // namespace marionette
