#include "clip_bake.h"

#include <algorithm>

#include "anim/update_animation.h"
#include "core/checked.h"
#include "core/errors.h"
#include "model/start_animation.h"

namespace marionette::tool {
namespace {

bool SameVector(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Everything the next call's result depends on: the time, each bone's keys
// and, for a parent numbered above its child, the pose.
bool SamePlayback(const PlaybackState& a, const PlaybackState& b) {
  if (a.Time != b.Time) return false;
  for (std::int64_t bone = 1; bone <= a.Pose.UpperBound(); ++bone) {
    const PoseEntry& x = a.Pose[bone];
    const PoseEntry& y = b.Pose[bone];
    if (x.RotKey != y.RotKey || x.NextRotFrame != y.NextRotFrame || !SameVector(x.Pos, y.Pos) ||
        !SameVector(x.Rot, y.Rot)) {
      return false;
    }
  }
  return true;
}

// The evaluation put the time back to 1.0 instead of adding the step.
bool Wrapped(float before, float step, float after) {
  return after == 1.0f && after != core::ToFloat(double{before} + step);
}

}  // namespace

BakedClip BakeClip(const ModelRecord& model, std::int16_t anim, float step) {
  PlaybackState state;
  StartAnimation(model, state, anim, 0);
  BakedClip clip{step, 0, {}};
  std::vector<PlaybackState> wraps;    // the state at each wrap so far
  std::vector<std::size_t> wrap_poses;  // and its sample in clip.poses
  for (std::int64_t call = 1; call <= kMostBakeSteps; ++call) {
    const float before = state.Time;
    UpdateAnimation(model, state, step);
    const bool wrapped = Wrapped(before, step, state.Time);
    if (wraps.empty() && !wrapped) continue;
    if (wraps.empty()) clip.first_step = call;
    clip.poses.push_back(state.Pose);
    if (!wrapped) continue;
    const auto again = std::find_if(wraps.begin(), wraps.end(),
                                    [&state](const PlaybackState& seen) { return SamePlayback(seen, state); });
    if (again != wraps.end()) {
      const std::size_t start = wrap_poses[static_cast<std::size_t>(again - wraps.begin())];
      clip.poses.erase(clip.poses.begin(), clip.poses.begin() + static_cast<std::ptrdiff_t>(start));
      clip.first_step += static_cast<std::int64_t>(start);
      return clip;
    }
    wraps.push_back(state);
    wrap_poses.push_back(clip.poses.size() - 1);
  }
  throw core::Error("no loop closes within " + std::to_string(kMostBakeSteps) + " steps of " +
                    std::to_string(step) + " frames");
}

}  // namespace marionette::tool
