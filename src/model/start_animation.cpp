#include "model/start_animation.h"

#include <cstdint>

#include "anim/update_animation.h"
#include "core/numbers.h"
#include "model/model_records.h"
#include "model/playback_state.h"

namespace marionette {
namespace {

// A bone's key count is the upper bound of one list of its track. When the
// animation, the track or the list is missing, or the bound does not fit in
// 16 bits, the count stays 0: ordinary files have bones without keys.
std::int16_t KeyCount(const core::IndexedList<std::int16_t>* frames) {
  if (frames == nullptr || frames->Empty()) return 0;
  const std::int64_t upper_bound = frames->UpperBound();
  const bool fits = upper_bound >= INT16_MIN && upper_bound <= INT16_MAX;
  return fits ? static_cast<std::int16_t>(upper_bound) : 0;
}

const Track* FindTrack(const ModelRecord& model, std::int16_t anim, std::int16_t bone) {
  if (!model.Anims.Contains(anim)) return nullptr;
  const auto& tracks = model.Anims[anim].Tracks;
  return tracks.Contains(bone) ? &tracks[bone] : nullptr;
}

// The pose list and the key counts of the start.
void ReadyPose(const ModelRecord& record, PlaybackState& state, std::int16_t anim) {
  const std::int16_t bone_count = record.BoneCount;
  state.Pose.RedimBounds(0, bone_count);
  state.BoneFlags.RedimBounds(0, bone_count);
  state.Playing = true;
  state.Looping = 1;
  for (const std::int16_t bone : core::Numbers16(1, bone_count)) {
    PoseEntry& entry = state.Pose[bone];
    const Track* track = FindTrack(record, anim, bone);
    entry.KeyCountA = KeyCount(track ? &track->FramesA : nullptr);
    entry.RotKeyCount = KeyCount(track ? &track->RotFrames : nullptr);
    if (entry.KeyCountA != 0) entry.KeyA = 1;
    if (entry.RotKeyCount != 0) entry.RotKey = 1;
  }
}

}  // namespace

void ReadyAnimation(const ModelRecord& model, PlaybackState& state, std::int16_t anim,
                    std::int16_t start_time) {
  state.Anim = anim;
  state.Time = static_cast<float>(start_time);
  ReadyPose(model, state, anim);
}

void StartAnimation(const ModelRecord& model, PlaybackState& state, std::int16_t anim,
                    std::int16_t start_time) {
  ReadyAnimation(model, state, anim, start_time);
  UpdateAnimation(model, state, 0.0f);
}

void StartAnimation(Character& character, std::int16_t anim, std::int16_t start_time) {
  StartAnimation(character.model, character.state, anim, start_time);
}

void StartAnimation(std::int16_t model, std::int16_t slot, std::int16_t anim,
                    std::int16_t start_time) {
  PlaybackState& state = PlayStates[slot];
  // Set before the lookup of the state's model slot, which may fail.
  state.Anim = anim;
  state.Time = static_cast<float>(start_time);
  ReadyPose(Models[state.Model], state, anim);
  UpdateAnimation(model, slot, 0.0f);
}

}  // namespace marionette
