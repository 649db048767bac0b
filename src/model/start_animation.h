#pragma once
#include <cstdint>

#include "model/character.h"

namespace marionette {

// Prepares `state` to play animation `anim` of `model` from `start_time`: a
// new pose list for every bone of the model, each bone's key counts, playing
// and looping on, and the first pose evaluated (UpdateAnimation with step 0).
// Reads nothing but its arguments.
void StartAnimation(const ModelRecord& model, PlaybackState& state, std::int16_t anim,
                    std::int16_t start_time);

// Everything StartAnimation does but the first pose: the time, the
// animation, the pose list, the key counts, playing and looping.
void ReadyAnimation(const ModelRecord& model, PlaybackState& state, std::int16_t anim,
                    std::int16_t start_time);

// The same on a character's own model and state.
void StartAnimation(Character& character, std::int16_t anim, std::int16_t start_time);

// The same on playback slot `slot`, whose key counts come from the model slot
// the state names and whose first pose from model slot `model`.
void StartAnimation(std::int16_t model, std::int16_t slot, std::int16_t anim,
                    std::int16_t start_time);

}  // namespace marionette
