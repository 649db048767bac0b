#pragma once
// Plays the demo's animation with the program's own StartAnimation and
// UpdateAnimation, to find where it fails.
#include <cstdint>
#include <optional>
#include <string>

#include "model/model_records.h"
#include "model/playback_state.h"

namespace marionette {

// Plays the played animation of `model` as one run of the demo at
// `frame_ms` frames (DemoSteps), in a playback state of its own. The first
// error, with the frame, the time and the bone being posed; none when the run
// ends without one.
std::optional<std::string> FirstPlaybackError(const ModelRecord& model, double frame_ms);

// The bone being posed when UpdateAnimation by `step` raised from `before`
// (step 0: a start's first pose): the update run again from `before` on a
// copy of `model` that has only bones 1 to b, for each b from 0 in turn; the
// first b that raises. 0 when none does, or when the fault is met before any
// bone is posed.
std::int16_t FailingBone(const ModelRecord& model, const PlaybackState& before, float step);

// ", bone B" for a bone FailingBone found, nothing for 0.
std::string BoneOf(std::int16_t bone);

}  // namespace marionette
