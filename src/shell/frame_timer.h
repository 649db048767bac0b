#pragma once
// The frame time that scales the next frame's motion, and the frame rate.
#include <cstdint>

namespace marionette {

// The frame time used when no tick has been stored yet.
inline constexpr std::int32_t kFirstFrameDelta = 50;

extern std::int32_t FrameDelta;  // milliseconds between the last two calls
extern std::int32_t LastTick;    // tick count at the last call
extern float FPS;                // frames per second, a whole number

// No tick stored, no frame counted, no rate yet.
void ResetFrameTimer();

// Measures the frame that has just ended; once more than a second has
// passed since the last update, works out the frame rate.
void FrameTimer();

}  // namespace marionette
