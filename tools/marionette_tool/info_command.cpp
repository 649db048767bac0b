/*
 * Loads a character file and prints its meshes, bones and animations to standard output, in that
 * order. RunInfo reads the model once and hands it by const reference to a printer for each part,
 * so nothing here changes it. The mesh and animation loops run from LowerBound to UpperBound
 * because the lists carry their own bounds; the bones print as a tree, by recursion on the parent
 * number.
 */
#include "info_command.h"

#include <cstdio>

#include "core/numbers.h"
#include "core/list_bounds.h"
#include "model/load_model.h"
#include "model/model_records.h"

namespace marionette::tool {
namespace {

void PrintMeshes(const ModelRecord& model) {
  std::printf("meshes: %s\n", core::BoundsText(model.Meshes).c_str());
  // The heading is already out, so an empty list still shows its bounds text before the loop is
  // skipped.
  if (model.Meshes.Empty()) return;
  for (std::int64_t i = model.Meshes.LowerBound(); i <= model.Meshes.UpperBound(); ++i) {
    const MeshRecord& mesh = model.Meshes[i];
    std::printf("  mesh %lld: vertices %s, indices %s\n", static_cast<long long>(i),
                core::BoundsText(mesh.Vertices).c_str(), core::BoundsText(mesh.Indices).c_str());
  }
}

// Bones under `parent`, indented by depth; a bone whose parent is no bone
// of the model is listed at the top with its parent named. A bone number the
// list lacks raises the index error the program meets at that bone.
void PrintBoneTree(const ModelRecord& model, std::int16_t parent, int depth) {
  // Bounds the recursion: a chain of parents deeper than 64 prints only its bones at depths 0 to
  // 63.
  if (depth >= 64) return;
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const SkeletonBone& bone = model.Bones[number];
    const bool orphan = bone.Parent < 0 || bone.Parent > model.BoneCount || bone.Parent == number;
    // An orphan passes only in the outermost call (parent 0, depth 0), so it prints once; another
    // bone passes only under its own parent. With BoneCount 5, a bone with parent 9 prints at the
    // top, and one with parent 3 during the call for bone 3.
    if (orphan ? parent != 0 || depth != 0 : bone.Parent != parent) continue;
    std::printf("  %*sbone %d \"%s\": mesh %d, parent %d\n", 2 * depth, "", number,
                bone.Label.c_str(), bone.MeshIndex, bone.Parent);
    if (!orphan) PrintBoneTree(model, number, depth + 1);
  }
}

void PrintAnimations(const ModelRecord& model) {
  std::printf("animations: %s\n", core::BoundsText(model.Anims).c_str());
  if (model.Anims.Empty()) return;
  for (std::int64_t i = model.Anims.LowerBound(); i <= model.Anims.UpperBound(); ++i) {
    const Animation& animation = model.Anims[i];
    std::printf("  animation %lld \"%s\": last frame %d, tracks %s\n", static_cast<long long>(i),
                animation.Label.c_str(), animation.LastFrame, core::BoundsText(animation.Tracks).c_str());
    if (animation.Tracks.Empty()) continue;
    for (std::int64_t t = animation.Tracks.LowerBound(); t <= animation.Tracks.UpperBound(); ++t) {
      const Track& track = animation.Tracks[t];
      std::printf("    track %lld: rotation keys %s, key frames %s\n", static_cast<long long>(t),
                  core::BoundsText(track.RotKeys).c_str(), core::BoundsText(track.RotFrames).c_str());
    }
  }
}

}  // namespace

int RunInfo(const std::string& file) {
  const ModelRecord model = ReadModelFile(file);
  PrintMeshes(model);
  std::printf("bones: %d (list %s)\n", model.BoneCount, core::BoundsText(model.Bones).c_str());
  // Bone numbers start at 1, so parent 0 selects the roots.
  PrintBoneTree(model, 0, 0);
  PrintAnimations(model);
  return 0;
}

}  // namespace marionette::tool
