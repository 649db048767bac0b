#include "check_command.h"

#include <cstdio>
#include <algorithm>
#include <functional>
#include <set>

#include "core/checked.h"
#include "list_bounds.h"
#include "model/load_model.h"
#include "model/model_records.h"
#include "render/render_settings.h"
#include "render/skeleton_lines.h"
#include "shell/scene.h"
#include "shell/start_run.h"

namespace marionette::tool {
namespace {

using Report = std::function<void(const std::string&)>;

bool HasNumbers(std::int64_t lowest, std::int64_t highest, const auto& list) {
  return highest < lowest || (list.Contains(lowest) && list.Contains(highest));
}

// Calls `visit` for each element numbered 1 to `highest` that the list has:
// the work is bounded by the list, whatever the count claims.
template <class List, class Visit>
void ForEachNumbered(const List& list, std::int64_t highest, Visit visit) {
  if (list.Empty()) return;
  const std::int64_t last = std::min(highest, list.UpperBound());
  for (std::int64_t number = std::max<std::int64_t>(1, list.LowerBound()); number <= last; ++number) {
    visit(static_cast<std::int16_t>(number), list[number]);
  }
}

// One problem when the list lacks some number from 1 to `highest`.
void CheckNumbers(const auto& list, std::int64_t highest, const std::string& what,
                  const Report& report) {
  if (!HasNumbers(1, highest, list)) {
    report(what + " (" + Bounds(list) + ") lacks numbers of 1 to " + std::to_string(highest));
  }
}

void CheckMesh(const MeshRecord& mesh, const std::string& where, const Report& report) {
  if (!mesh.Vertices.Contains(0)) {
    report(where + ": vertex list (" + Bounds(mesh.Vertices) + ") has no element 0");
    return;
  }
  if (mesh.Indices.Empty()) return report(where + ": index list is empty");
  const std::int64_t vertex_count = mesh.Vertices.UpperBound();
  const std::int64_t index_count = mesh.Indices.UpperBound();
  if (index_count < 0 || index_count > static_cast<std::int64_t>(mesh.Indices.Count())) {
    return report(where + ": index list (" + Bounds(mesh.Indices) + ") cannot hand over " +
                  std::to_string(index_count) + " indices");
  }
  if (index_count % 3 != 0) {
    report(where + ": " + std::to_string(index_count) + " indices handed over, not whole triangles");
  }
  const std::int16_t* indices = mesh.Indices.Range(mesh.Indices.LowerBound(), index_count);
  for (std::int64_t i = 0; i < index_count; ++i) {
    if (indices[i] < 0 || indices[i] >= vertex_count) {
      report(where + ": index element " + std::to_string(mesh.Indices.LowerBound() + i) +
             " names vertex " + std::to_string(indices[i]) + ", outside the " +
             std::to_string(vertex_count) + " vertices handed over");
      return;
    }
  }
}

void CheckBone(const ModelRecord& model, std::int16_t number, const SkeletonBone& bone,
               const Report& report) {
  const std::string where = "bone " + std::to_string(number);
  if (bone.Parent < 0 || bone.Parent > model.BoneCount) {
    report(where + ": parent " + std::to_string(bone.Parent) + " is no bone");
  }
  if (!model.Meshes.Contains(bone.MeshIndex)) {
    report(where + ": mesh " + std::to_string(bone.MeshIndex) + " is not in the mesh list");
  }
}

// Every mesh that some bone draws, each once.
void CheckDrawnMeshes(const ModelRecord& model, const Report& report) {
  std::set<std::int16_t> drawn;
  ForEachNumbered(model.Bones, model.BoneCount, [&](std::int16_t, const SkeletonBone& bone) {
    if (model.Meshes.Contains(bone.MeshIndex)) drawn.insert(bone.MeshIndex);
  });
  for (const std::int16_t mesh : drawn) {
    CheckMesh(model.Meshes[mesh], "mesh " + std::to_string(mesh), report);
  }
}

void CheckTrack(const Track& track, const std::string& where, const Report& report) {
  if (track.RotFrames.Empty()) return;
  const std::int64_t key_count = track.RotFrames.UpperBound();
  if (key_count > INT16_MAX) return report(where + ": more rotation keys than 16 bits count");
  if (!HasNumbers(1, key_count, track.RotFrames) || !HasNumbers(1, key_count, track.RotKeys)) {
    return report(where + ": rotation keys " + Bounds(track.RotKeys) + " and frames " +
                  Bounds(track.RotFrames) + " do not hold every key number 1 to " +
                  std::to_string(key_count));
  }
  for (std::int64_t key = 1; key < key_count; ++key) {
    const std::int64_t gap = std::int64_t{track.RotFrames[key + 1]} - track.RotFrames[key];
    if (gap < INT16_MIN || gap > INT16_MAX) {
      report(where + ": frames of keys " + std::to_string(key) + " and " +
             std::to_string(key + 1) + " differ by more than 16 bits hold");
    }
  }
}

void CheckAnimations(const ModelRecord& model, const Report& report) {
  if (!model.Anims.Contains(kPlayedAnimation)) {
    report("animation " + std::to_string(kPlayedAnimation) + " (the one played) is missing");
  }
  if (model.Anims.Empty()) return;
  for (std::int64_t anim = model.Anims.LowerBound(); anim <= model.Anims.UpperBound(); ++anim) {
    const Animation& animation = model.Anims[anim];
    const std::string where = "animation " + std::to_string(anim);
    CheckNumbers(animation.Tracks, model.BoneCount, where + ": track list", report);
    ForEachNumbered(animation.Tracks, model.BoneCount, [&](std::int16_t bone, const Track& track) {
      CheckTrack(track, where + ", track " + std::to_string(bone), report);
    });
  }
}

void CheckSplitMesh(const ModelRecord& model, std::int16_t number, const Report& report) {
  const std::string where = "mesh " + std::to_string(number);
  if (!model.Meshes.Contains(number)) return report(where + " (split in two halves) is missing");
  const auto& vertices = model.Meshes[number].Vertices;
  if (vertices.Empty() || vertices.LowerBound() > 1 || vertices.UpperBound() % 2 != 0) {
    report(where + ": vertex list (" + Bounds(vertices) +
           ") needs an even upper bound and elements from 1 for its split");
  }
}

}  // namespace

std::vector<std::string> FindProblems(const ModelRecord& model) {
  std::vector<std::string> problems;
  const Report report = [&problems](const std::string& problem) { problems.push_back(problem); };
  if (model.BoneCount < 0) report("bone count " + std::to_string(model.BoneCount) + " is negative");
  if (model.BoneCount > kMaxDrawnBones) {
    report(std::to_string(model.BoneCount) + " bones, more than the " +
           std::to_string(kMaxDrawnBones) + " that can be drawn");
  }
  CheckNumbers(model.Bones, model.BoneCount, "bone list", report);
  int with_parent = 0;
  ForEachNumbered(model.Bones, model.BoneCount, [&](std::int16_t number, const SkeletonBone& bone) {
    CheckBone(model, number, bone, report);
    if (bone.Parent != 0) ++with_parent;
  });
  if (with_parent > kMaxSkeletonLines) {
    report(std::to_string(with_parent) + " bones with a parent, more than the " +
           std::to_string(kMaxSkeletonLines) + " skeleton lines");
  }
  CheckDrawnMeshes(model, report);
  CheckAnimations(model, report);
  for (const std::int16_t mesh : kSplitMeshes) CheckSplitMesh(model, mesh, report);
  return problems;
}

int RunCheck(const std::string& file) {
  std::vector<std::string> problems;
  try {
    ResetProgramState();
    LoadModel(file, kCharacterSlot);
    problems = FindProblems(Models[kCharacterSlot]);
  } catch (const core::FileError& error) {
    problems.push_back(error.what());
  }
  for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
  if (problems.empty()) std::printf("%s: no problems\n", file.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace marionette::tool
