/*
 * Steps the animation without drawing until an update raises or the run ends, and words the first
 * error with its time and bone. To name the bone, FirstPlaybackError keeps the state from before
 * each update, and FailingBone replays that one update from it with a growing bone count.
 */
#include "shell/playback_check.h"

#include <cstdio>

#include "anim/update_animation.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "model/playback_state.h"
#include "model/start_animation.h"
#include "shell/demo_steps.h"
#include "shell/scene.h"

namespace marionette {
namespace {

std::string FrameAt(double frame_ms, std::int64_t frame, float time, float step) {
  char text[96];
  std::snprintf(text, sizeof text, "%g ms frames: frame %lld, time %g + %g", frame_ms,
                static_cast<long long>(frame), double{time}, double{step});
  return text;
}

}  // namespace

std::int16_t FailingBone(const ModelRecord& model, const PlaybackState& before, float step) {
  ModelRecord replay = model;
  // Bone count 0 first: a fault that no bone's posing is part of is no bone's.
  for (const std::int16_t bone : core::Numbers16(0, model.BoneCount)) {
    replay.BoneCount = bone;
    // A fresh copy for each count, since an update can change the state before it raises. If bone
    // 5 is at fault, counts 0 to 4 pass and count 5 raises, so 5 is returned.
    PlaybackState state = before;
    try {
      UpdateAnimation(replay, state, step);
    } catch (const core::Error&) {
      return bone;
    }
  }
  return 0;
}

std::string BoneOf(std::int16_t bone) {
  return bone == 0 ? std::string() : ", bone " + std::to_string(bone);
}

std::optional<std::string> FirstPlaybackError(const ModelRecord& model, double frame_ms) {
  const std::string where = "animation " + std::to_string(kPlayedAnimation) + ", ";
  PlaybackState state, before;
  try {
    ReadyAnimation(model, state, kPlayedAnimation, 0);
    before = state;
    UpdateAnimation(model, state, 0.0f);
  } catch (const core::Error& error) {
    const std::int16_t bone = FailingBone(model, before, 0.0f);
    return where + "start" + BoneOf(bone) + ": " + error.what();
  }
  DemoSteps steps(frame_ms);
  // The end is tested after the update, so at least one step is played.
  do {
    const float step = steps.Next();
    before = state;
    try {
      UpdateAnimation(model, state, step);
    } catch (const core::Error& error) {
      const std::int16_t bone = FailingBone(model, before, step);
      return where + FrameAt(frame_ms, steps.Frames(), before.Time, step) + BoneOf(bone) + ": " +
             error.what();
    }
  } while (!steps.Ends(state));
  return std::nullopt;
}

}  // namespace marionette
