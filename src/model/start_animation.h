#pragma once
#include <cstdint>

namespace marionette {

// Prepares playback slot `slot` to play animation `anim` from `start_time`:
// a new pose list for every bone of the state's model, each bone's key
// counts, playing and looping on, and the first pose evaluated.
void StartAnimation(std::int16_t model, std::int16_t slot, std::int16_t anim,
                    std::int16_t start_time);

}  // namespace marionette
