/*
 * Supplies animation steps frame by frame and decides when a run has shown enough. Each frame
 * takes Next, then the animation update, then Ends, which relies on the frame count Next has
 * raised.
 */
#include "shell/demo_steps.h"

#include "core/checked.h"
#include "shell/frame_timer.h"
#include "shell/scene.h"

namespace marionette {
namespace {

constexpr std::int64_t kLeastFrames = 250;
constexpr double kLongestRunMs = 3600 * 1000.0;

}  // namespace

float DemoSteps::Next() {
  const double ms = frames_ == 0 ? 0 : frames_ == 1 ? kFirstFrameDelta : frame_ms_;
  ++frames_;
  return core::ToFloat(ms / kMillisecondsPerAnimationFrame);
}

bool DemoSteps::Ends(const PlaybackState& state) {
  // Reached after 3600 frames of 1000 ms, for a run whose keys never repeat.
  if (static_cast<double>(frames_) * frame_ms_ >= kLongestRunMs) return true;
  // Asked before the frame minimum is tested, so that keys met at time 1 in early frames are
  // recorded too.
  const bool keys_repeat = state.Time == 1.0f && KeysRepeat(state);
  return keys_repeat && frames_ >= kLeastFrames;
}

bool DemoSteps::KeysRepeat(const PlaybackState& state) {
  if (state.Pose.Empty()) return true;
  seen_.resize(state.Pose.Count());
  bool repeat = true;
  for (std::int64_t bone = 1; bone <= state.Pose.UpperBound(); ++bone) {
    const PoseEntry& entry = state.Pose[bone];
    // The insert fails for a pair already seen; &= does not short-circuit, so every bone's pair is
    // recorded even after one proves new.
    repeat &= !seen_[static_cast<std::size_t>(bone)].insert({entry.RotKey, entry.NextRotFrame}).second;
  }
  return repeat;
}

}  // namespace marionette
