#pragma once
// Advances a playback state's animation time and poses every bone.
#include <cstdint>
#include <optional>

#include "model/character.h"

namespace marionette {

// Adds `step` frames to the time of `state`, loops or stops at the last frame
// of its animation in `model`, then gives every bone of `model`, in
// bone-number order, its rotation and joint position. Plays `anim` for this
// call only when given, otherwise the state's own animation. Reads nothing
// but its arguments.
void UpdateAnimation(const ModelRecord& model, PlaybackState& state, float step,
                     std::optional<std::int16_t> anim = std::nullopt);

// The same on a character's own model and state.
void UpdateAnimation(Character& character, float step);

// The same on model slot `model` and playback slot `slot`.
void UpdateAnimation(std::int16_t model, std::int16_t slot, float step,
                     std::optional<std::int16_t> anim = std::nullopt);

}  // namespace marionette
