/*
 * Keeps the demo's shared line list and fills it, or a caller's own, with joint pairs from a pose.
 * Each rebuild starts the count at 0 and leaves elements beyond the new lines as they were, so
 * readers must go by the count.
 */
#include "render/skeleton_lines.h"

#include "core/checked.h"
#include "core/numbers.h"
#include "graphics/dx_root.h"
#include "graphics/vertex_builders.h"
#include "maths/mmaths.h"
#include "model/model_records.h"
#include "model/playback_state.h"

namespace marionette {

static_assert(2 * kMaxSkeletonLines + 1 < kSkeletonLineElements &&
              2 * (kMaxSkeletonLines + 1) + 1 >= kSkeletonLineElements);

core::IndexedList<D3DLVERTEX> SkeletonLines(0, kSkeletonLineElements);
std::int16_t SkeletonLineCount = 0;

void ResetSkeletonLines() {
  SkeletonLines.Redim(0, kSkeletonLineElements);
  SkeletonLineCount = 0;
}

D3DLVERTEX MakeLVertexXYZ(double x, double y, double z, D3DCOLOR color, double tu, double tv) {
  return MakeLVertex(MakeVector(x, y, z), color, tu, tv);
}

namespace {

D3DLVERTEX JointVertex(const PoseEntry& entry) {
  const D3DCOLOR yellow = DxRoot().CreateColorRGBA(1, 1, 0, 1);
  return MakeLVertexXYZ(entry.Pos.x, entry.Pos.y, entry.Pos.z, yellow, 0, 0);
}

}  // namespace

void BuildSkeletonLines(const ModelRecord& model, const PlaybackState& state,
                        core::IndexedList<D3DLVERTEX>& lines, std::int16_t& count) {
  count = 0;
  const std::int16_t bone_count = model.BoneCount;
  for (const std::int16_t bone : core::Numbers16(1, bone_count)) {
    const std::int16_t parent = model.Bones[bone].Parent;
    // Parent 0 marks a bone without a parent, which gets no line, so line numbers can fall behind
    // bone numbers.
    if (parent == 0) continue;
    // Raised before the writes, as lines count from 1: if bone 1 has no parent and bones 2 and 3
    // hang from it, bone 2 fills elements 2 and 3, and bone 3 fills 4 and 5.
    count = core::Add16(count, 1);
    const std::int64_t k = count;
    lines[2 * k] = JointVertex(state.Pose[bone]);
    lines[2 * k + 1] = JointVertex(state.Pose[parent]);
  }
}

void BuildSkeletonLines() {
  const ModelRecord& model = Models[1];
  BuildSkeletonLines(model, PlayStates[1], SkeletonLines, SkeletonLineCount);
}

}  // namespace marionette
