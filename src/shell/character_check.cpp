#include "shell/character_check.h"

#include <functional>
#include <set>
#include <span>

#include "core/errors.h"
#include "core/list_bounds.h"
#include "core/numbers.h"
#include "model/split_tex_coords.h"
#include "platform/dx7/index_check.h"
#include "render/draw_character.h"
#include "render/render_settings.h"
#include "render/skeleton_lines.h"
#include "shell/demo_steps.h"
#include "shell/playback_check.h"
#include "shell/scene.h"

namespace marionette {
namespace {

using Report = std::function<void(const std::string&)>;

// What the posing of every bone on every frame needs: bones 1 to the count,
// each parent 0 or a bone. False when the playback would fail on its first
// frame for want of one of them.
bool CheckSkeleton(const ModelRecord& model, const Report& report) {
  if (model.BoneCount < 0) {
    report("bone count " + std::to_string(model.BoneCount) + " is negative");
    return false;
  }
  const bool complete = model.BoneCount == 0 ||
                        (model.Bones.Contains(1) && model.Bones.Contains(model.BoneCount));
  if (!complete) {
    report("bone list (" + core::BoundsText(model.Bones) + ") lacks numbers of 1 to " +
           std::to_string(model.BoneCount));
    return false;
  }
  bool parents = true;
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const std::int16_t parent = model.Bones[number].Parent;
    if (parent < 0 || parent > model.BoneCount) {
      report("bone " + std::to_string(number) + ": parent " + std::to_string(parent) + " is no bone");
      parents = false;
    }
  }
  return parents;
}

// The device's own checks of an indexed triangle list: whole triangles, and
// every index naming one of the vertices handed over.
void CheckDeviceRules(const MeshHandOver& whole, std::int64_t first_index, const std::string& where,
                      const Report& report) {
  if (whole.index_count % 3 != 0) {
    report(where + ": " + std::to_string(whole.index_count) +
           " indices handed over, not whole triangles");
  }
  const std::int32_t i = platform::FirstBadIndex(whole.indices, whole.index_count, whole.vertex_count);
  if (i < whole.index_count) {
    report(where + ": index element " + std::to_string(first_index + i) + " names vertex " +
           std::to_string(whole.indices[i]) + ", outside the " +
           std::to_string(whole.vertex_count) + " vertices handed over");
  }
}

// What the drawing of each frame needs: a texture slot for every bone number,
// room for every skeleton line, each bone's mesh and its hand-over to the
// device, each mesh once.
void CheckDrawing(const ModelRecord& model, const Report& report) {
  if (model.BoneCount > kMaxDrawnBones) {
    report(std::to_string(model.BoneCount) + " bones, more than the " +
           std::to_string(kMaxDrawnBones) + " that can be drawn");
  }
  int with_parent = 0;
  std::set<std::int16_t> drawn;
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const SkeletonBone& bone = model.Bones[number];
    if (bone.Parent != 0) ++with_parent;
    if (!model.Meshes.Contains(bone.MeshIndex)) {
      report("bone " + std::to_string(number) + ": mesh " + std::to_string(bone.MeshIndex) +
             " is not in the mesh list");
    } else {
      drawn.insert(bone.MeshIndex);
    }
  }
  if (with_parent > kMaxSkeletonLines) {
    report(std::to_string(with_parent) + " bones with a parent, more than the " +
           std::to_string(kMaxSkeletonLines) + " skeleton lines");
  }
  for (const std::int16_t number : drawn) {
    const MeshRecord& mesh = model.Meshes[number];
    const std::string where = "mesh " + std::to_string(number);
    try {
      CheckDeviceRules(HandOver(mesh), mesh.Indices.LowerBound(), where, report);
    } catch (const core::Error& error) {
      report(where + ": its hand-over to the device: " + error.what());
    }
  }
}

// The program's own split of each split mesh, on a copy of `model`.
void CheckSplits(const ModelRecord& model, const Report& report) {
  ModelRecord split = model;
  for (const std::int16_t number : kSplitMeshes) {
    const std::string where = "mesh " + std::to_string(number);
    if (!split.Meshes.Contains(number)) {
      report(where + " (split in two halves) is missing");
      continue;
    }
    try {
      SplitTexCoords(split, number);
    } catch (const core::Error& error) {
      report(where + ": the split of its texture coordinates: " + error.what());
    }
  }
}

void CheckPlayback(const ModelRecord& model, std::span<const double> frame_times,
                   const Report& report) {
  if (!model.Anims.Contains(kPlayedAnimation)) {
    return report("animation " + std::to_string(kPlayedAnimation) + " (the one played) is missing");
  }
  for (const double frame_ms : frame_times) {
    if (const auto error = FirstPlaybackError(model, frame_ms)) report(*error);
  }
}

// Every rule, the playback followed at `frame_times`.
void Check(const ModelRecord& model, std::span<const double> frame_times, const Report& report) {
  if (CheckSkeleton(model, report)) {
    CheckPlayback(model, frame_times, report);
    CheckDrawing(model, report);
  }
  CheckSplits(model, report);
}

}  // namespace

std::vector<std::string> FindProblems(const ModelRecord& model) {
  std::vector<std::string> problems;
  Check(model, kCheckedFrameMs, [&problems](const std::string& problem) { problems.push_back(problem); });
  return problems;
}

std::optional<std::string> StoppingProblem(const ModelRecord& model) {
  std::optional<std::string> first;
  const double frame_times[] = {kRunFrameMs};
  Check(model, frame_times, [&first](const std::string& problem) {
    if (!first) first = problem;
  });
  return first;
}

std::optional<std::string> SkeletonProblem(const ModelRecord& model) {
  std::optional<std::string> first;
  CheckSkeleton(model, [&first](const std::string& problem) {
    if (!first) first = problem;
  });
  return first;
}

void RequireRunnable(const ModelRecord& model, const std::string& path) {
  if (const auto problem = StoppingProblem(model)) throw core::FileError(path, *problem);
}

}  // namespace marionette
