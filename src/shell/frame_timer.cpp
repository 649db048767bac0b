/*
 * Measures the time between successive calls and counts calls to derive a rate. LastTick at 0
 * doubles as the mark that no call has been timed.
 */
#include "shell/frame_timer.h"

#include <cmath>

#include "core/checked.h"
#include "graphics/dx_root.h"

namespace marionette {

std::int32_t FrameDelta = 0;
std::int32_t LastTick = 0;
float FPS = 0;

namespace {

std::int16_t FrameCount = 0;
std::int32_t FpsTick = 0;


std::int32_t Ticks() { return DxRoot().TickCount(); }

}  // namespace

void ResetFrameTimer() {
  FrameDelta = 0;
  LastTick = 0;
  FPS = 0;
  FrameCount = 0;
  FpsTick = 0;
}

void FrameTimer() {
  std::int32_t now;
  if (LastTick == 0) {
    FrameDelta = kFirstFrameDelta;
    now = Ticks();
  } else {
    // Subtracted in 64 bits, so the difference cannot overflow before it is narrowed.
    FrameDelta = core::ToInt32(std::int64_t{Ticks()} - LastTick);
    now = Ticks();
  }
  LastTick = now;
  FrameCount = core::Add16(FrameCount, 1);
  if (core::ToInt32(std::int64_t{Ticks()} - 1000) > FpsTick) {
    const std::int32_t elapsed = core::ToInt32(std::int64_t{Ticks()} - FpsTick);
    FpsTick = Ticks();
    // Rounded down: 30 frames in 1010 ms give 29.7, stored as 29.
    FPS = core::ToFloat(std::floor(FrameCount / (elapsed / 1000.0)));
    FrameCount = 0;
  }
}

}  // namespace marionette
