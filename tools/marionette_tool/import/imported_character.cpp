/*
 * Builds the character in memory from the parts and their sampled clips. BuildCharacter first
 * settles one fixed turn for each part's mesh, then hands that same turn to the bone offsets, the
 * meshes and the key angles; if one of the three used another turn, parts would be drawn twisted
 * or out of place. The clip the program plays decides how far the root is lifted to stand on the
 * ground. Parts, clips and frames count from 0 here, while the record's bones, meshes, animations
 * and keys count from 1.
 */
#include "imported_character.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/checked.h"
#include "euler_angles.h"
#include "gltf_axes.h"
#include "maths/mmaths.h"
#include "part_mesh.h"
#include "render/character_transforms.h"
#include "shell/scene.h"

namespace marionette::tool::import {
namespace {

using gltf::ModelTurn;
using gltf::ModelVector;

D3DVECTOR Vector(const glm::dvec3& v) { return {core::ToFloat(v.x), core::ToFloat(v.y), core::ToFloat(v.z)}; }

// The model's height of the ground: where the drawing's placement puts y 0.
double GroundHeight() {
  D3DMATRIX identity;
  MatIdentity(identity);
  const D3DMATRIX place = PlaceInWorld(identity, D3DVECTOR{}, 0);
  // A drawn point has the height y * _22 + _42, so this is the y that lands on 0. With _22 = 2 and
  // _42 = 6 the ground lies at -3.
  return -place._42 / place._22;
}

// Each part's turn in every frame of every clip, in model space.
std::vector<std::vector<glm::dmat3>> ModelTurns(const std::vector<Part>& parts, const std::vector<Clip>& clips) {
  // The outer index is the part and the inner list runs through the clips one after another, so
  // that one part's whole motion can be judged at once.
  std::vector<std::vector<glm::dmat3>> turns(parts.size());
  for (const Clip& clip : clips) {
    for (const std::vector<PartFrame>& frame : clip.frames) {
      for (std::size_t part = 0; part < parts.size(); ++part) turns[part].push_back(ModelTurn(frame[part].rotation));
    }
  }
  return turns;
}

double LowestPoint(const std::vector<Part>& parts, const Clip& clip, double metres) {
  // The largest double marks that no vertex has been seen; a clip without frames or vertices then
  // gives the ground's own height, which makes the lift 0.
  double lowest = std::numeric_limits<double>::max();
  for (const std::vector<PartFrame>& frame : clip.frames) {
    for (std::size_t part = 0; part < parts.size(); ++part) {
      for (const PartVertex& v : parts[part].vertices) {
        lowest = std::min(lowest, ModelVector(frame[part].origin + frame[part].rotation * v.position, metres).y);
      }
    }
  }
  return lowest == std::numeric_limits<double>::max() ? GroundHeight() : lowest;
}

Track KeyTrack(const std::vector<D3DVECTOR>& keys) {
  Track track;
  track.RotFrames.Redim(1, keys.size());
  track.RotKeys.Redim(1, keys.size());
  for (std::size_t key = 0; key < keys.size(); ++key) {
    // Key k stands at frame k, both from 1, so there is no gap between keys to interpolate over.
    const auto number = static_cast<std::int64_t>(key) + 1;
    track.RotFrames[number] = core::ToInt16(number);
    track.RotKeys[number] = keys[key];
  }
  return track;
}

// Keys at frames 1 to n: each part's angles, continuous from frame to frame,
// less its parent's.
Animation KeyedAnimation(const std::vector<Part>& parts, const Clip& clip, const std::vector<glm::dmat3>& mesh_turns) {
  std::vector<std::vector<D3DVECTOR>> keys(parts.size());
  std::vector<glm::dvec3> angles(parts.size(), glm::dvec3(0));
  for (const std::vector<PartFrame>& frame : clip.frames) {
    for (std::size_t part = 0; part < parts.size(); ++part) {
      // Row vectors meet the mesh's turn first and the part's turn second. The last frame's angles
      // go in as the ones to stay near, starting from 0, so a part turning past 180 degrees does
      // not jump.
      angles[part] = EulerDegrees(mesh_turns[part] * ModelTurn(frame[part].rotation), angles[part]);
      const int parent = parts[part].parent;
      // The angles kept are whole ones and the key holds the difference: a parent at 30 degrees
      // and a part at 50 give the key 20. The parent's angles belong to this frame only if its
      // index is lower than the part's.
      keys[part].push_back(Vector(parent < 0 ? angles[part] : angles[part] - angles[parent]));
    }
  }
  Animation animation;
  animation.Label = clip.name;
  animation.LastFrame = core::ToInt16(clip.frames.size());
  animation.Tracks.Redim(1, parts.size());
  for (std::size_t part = 0; part < parts.size(); ++part) {
    animation.Tracks[static_cast<std::int64_t>(part) + 1] = KeyTrack(keys[part]);
  }
  return animation;
}

SkeletonBone Bone(const std::vector<Part>& parts, std::size_t index, const std::vector<PartFrame>& reference,
                  const std::vector<glm::dmat3>& mesh_turns, double metres, double lift) {
  const Part& part = parts[index];
  SkeletonBone bone;
  if (part.parent < 0) {
    // The lift goes to roots alone; the other bones hang from them and rise with them.
    bone.Offset = Vector(ModelVector(reference[index].origin, metres) + glm::dvec3(0, lift, 0));
  } else {
    const PartFrame& parent = reference[part.parent];
    const glm::dvec3 away = ModelVector(reference[index].origin - parent.origin, metres);
    // Offset * (turn * parent's turn) must give the joint's place in the world.
    const glm::dmat3 drawn = mesh_turns[part.parent] * ModelTurn(parent.rotation);
    // A turn's transpose is its inverse, so this solves offset * drawn = away. If drawn takes (1,
    // 0, 0) to (0, 1, 0), an away of (0, 2, 0) gives the offset (2, 0, 0).
    bone.Offset = Vector(away * glm::transpose(drawn));
    bone.Parent = core::ToInt16(part.parent + 1);
  }
  bone.Label = part.label;
  bone.MeshIndex = core::ToInt16(index + 1);
  bone.Transform._11 = bone.Transform._22 = bone.Transform._33 = bone.Transform._44 = 1;
  return bone;
}

// The texture slot of bone `bone` (0: drawn without a picture).
std::int16_t SlotOf(std::size_t bone) { return bone < kPartTextureSlots.size() ? kPartTextureSlots[bone] : 0; }

std::vector<int> ImagesOfSlot(const std::vector<Part>& parts, std::int16_t slot) {
  std::set<int> images;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    // Slots go by bone number, hence the + 1. Vertices without a picture hold a negative image and
    // add nothing, and the set leaves each image once, in rising order.
    if (SlotOf(index + 1) != slot) continue;
    for (const PartVertex& v : parts[index].vertices) {
      if (v.image >= 0) images.insert(v.image);
    }
  }
  return {images.begin(), images.end()};
}

}  // namespace

ImportedCharacter BuildCharacter(const tinygltf::Model& model, const std::vector<Part>& parts,
                                 const std::vector<Clip>& clips, const std::vector<PartFrame>& reference,
                                 double metres) {
  std::vector<glm::dmat3> mesh_turns;
  for (const std::vector<glm::dmat3>& turns : ModelTurns(parts, clips)) mesh_turns.push_back(TurnAwayFromPole(turns));
  // The constant counts from 1, and at() raises if there are too few clips; NumberClips doubles a
  // single clip so that a second one exists.
  const Clip& played = clips.at(kPlayedAnimation - 1);
  const double lift = GroundHeight() - LowestPoint(parts, played, metres);

  ImportedCharacter character;
  ModelRecord& record = character.model;
  record.BoneCount = core::ToInt16(parts.size());
  record.Bones.Redim(1, parts.size());
  for (std::size_t index = 0; index < parts.size(); ++index) {
    record.Bones[static_cast<std::int64_t>(index) + 1] = Bone(parts, index, reference, mesh_turns, metres, lift);
  }
  std::vector<PictureAtlas> atlases;
  // All three atlases are made before a mesh takes the address of one, because a growing vector
  // would move them. Slot s lies at index s - 1.
  for (std::int16_t slot = 1; slot <= 3; ++slot) atlases.emplace_back(model, ImagesOfSlot(parts, slot));
  // The folded meshes must exist even for a figure of one part.
  record.Meshes.Redim(1, std::max<std::size_t>(parts.size(), kSplitMeshes.size()));
  // Each mesh number gets an empty mesh first, so those past the last part are still filled in.
  for (std::int64_t mesh = 1; mesh <= record.Meshes.UpperBound(); ++mesh) record.Meshes[mesh] = EmptyMesh();
  for (std::size_t index = 0; index < parts.size(); ++index) {
    const std::int16_t slot = SlotOf(index + 1);
    const auto number = static_cast<std::int16_t>(index + 1);
    // Slot 0 has no atlas, so its parts get a null pointer. The last field tells whether this mesh
    // number is among the split ones.
    const MeshPlacement placement{mesh_turns[index], metres, slot > 0 ? &atlases[slot - 1] : nullptr,
                                  std::find(kSplitMeshes.begin(), kSplitMeshes.end(), number) != kSplitMeshes.end()};
    record.Meshes[number] = PartMesh(model, parts[index], placement);
  }
  record.Anims.Redim(1, clips.size());
  for (std::size_t clip = 0; clip < clips.size(); ++clip) {
    record.Anims[static_cast<std::int64_t>(clip) + 1] = KeyedAnimation(parts, clips[clip], mesh_turns);
  }
  for (std::size_t slot = 0; slot < 3; ++slot) character.pictures[slot] = atlases[slot].Pixels();
  return character;
}

}  // namespace marionette::tool::import
