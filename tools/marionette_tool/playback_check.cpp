/*
 * Plays one demo run of the character's animation step by step and turns the first error into a
 * message that says where it happened. The playback state is saved before a step, because a
 * failing step may leave it half changed. FailingBone then repeats the failed call from that saved
 * state on ever longer bone lists until it fails again. It works in the global model and playback
 * slots, so the character must be loaded first, and slot 0 is overwritten.
 */
#include "playback_check.h"

#include <cstdio>

#include "anim/update_animation.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "demo_steps.h"
#include "model/model_records.h"
#include "model/playback_state.h"
#include "model/start_animation.h"
#include "shell/scene.h"

namespace marionette::tool {
namespace {

constexpr std::int16_t kReplaySlot = 0;

PlaybackState FreshState() {
  PlaybackState fresh;
  fresh.Model = kCharacterSlot;
  return fresh;
}

// The bone being posed when `pose` raised: `pose` run again from `before`
// with a copy of the model in slot 0 that has only bones 1 to b, for each b
// in turn; the first b that raises. 0 when none does.
template <class Pose>
std::int16_t FailingBone(const PlaybackState& before, Pose pose) {
  // The copy lets the bone count be cut without touching the character's own record. If bone 5 is
  // at fault, the runs with 1 to 4 bones pass, the run with 5 raises, and 5 is returned.
  Models[kReplaySlot] = Models[kCharacterSlot];
  std::int16_t failing = 0;
  for (const std::int16_t bone : core::Numbers16(1, Models[kCharacterSlot].BoneCount)) {
    Models[kReplaySlot].BoneCount = bone;
    // A run changes the playback state, so it is put back before the next try; otherwise later
    // tries would start from a different time.
    PlayStates[kCharacterSlot] = before;
    try {
      pose();
    } catch (const core::Error&) {
      failing = bone;
      break;
    }
  }
  Models[kReplaySlot] = ModelRecord{};
  return failing;
}

// Bone 0 means that no replay raised, and the message then names no bone.
std::string Where(std::int16_t bone) {
  return bone == 0 ? std::string() : ", bone " + std::to_string(bone);
}

std::string FrameAt(double frame_ms, std::int64_t frame, float time, float step) {
  char text[96];
  std::snprintf(text, sizeof text, "%g ms frames: frame %lld, time %g + %g", frame_ms,
                static_cast<long long>(frame), double{time}, double{step});
  return text;
}

}  // namespace

std::optional<std::string> FirstPlaybackError(double frame_ms) {
  const std::string where = "animation " + std::to_string(kPlayedAnimation) + ", ";
  PlayStates[kCharacterSlot] = FreshState();
  try {
    StartAnimation(kCharacterSlot, kCharacterSlot, kPlayedAnimation, 0);
  } catch (const core::Error& error) {
    const std::int16_t bone = FailingBone(FreshState(), [] {
      StartAnimation(kReplaySlot, kCharacterSlot, kPlayedAnimation, 0);
    });
    return where + "start" + Where(bone) + ": " + error.what();
  }
  // Chooses the step lengths and the end of the run; Next must be called once a frame, as the
  // frame number in the message comes from the same object.
  DemoSteps steps(frame_ms);
  PlaybackState before;
  do {
    const float step = steps.Next();
    before = PlayStates[kCharacterSlot];
    try {
      UpdateAnimation(kCharacterSlot, kCharacterSlot, step);
    } catch (const core::Error& error) {
      const std::int16_t bone = FailingBone(before, [step] {
        UpdateAnimation(kReplaySlot, kCharacterSlot, step);
      });
      return where + FrameAt(frame_ms, steps.Frames(), before.Time, step) + Where(bone) + ": " +
             error.what();
    }
  } while (!steps.Ends(PlayStates[kCharacterSlot]));
  // Reached when Ends reports the end of the run; as it is asked after a step, at least one step
  // has been played.
  return std::nullopt;
}

}  // namespace marionette::tool
