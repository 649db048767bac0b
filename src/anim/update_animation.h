#pragma once
// Advances a playback state's animation time and poses every bone.
#include <cstdint>
#include <optional>

namespace marionette {

// Adds `step` frames to the time of playback slot `slot`, loops or stops at
// the animation's last frame, then gives every bone of model slot `model`, in
// bone-number order, its rotation and joint position. Plays `anim` for this
// call only when given, otherwise the state's own animation.
void UpdateAnimation(std::int16_t model, std::int16_t slot, float step,
                     std::optional<std::int16_t> anim = std::nullopt);

}  // namespace marionette
