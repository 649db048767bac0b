#pragma once
// The frames at which the character check plays the demo's animation, and
// for how long.
#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "model/playback_state.h"

namespace marionette {

// Frame times in milliseconds: 16 for the offscreen runs and a 60 Hz display,
// the one the demo is held to before its first frame; 1000 for a machine
// that stalls (each frame a long step), which check also follows.
inline constexpr double kRunFrameMs = 16;
inline constexpr std::array<double, 2> kCheckedFrameMs = {kRunFrameMs, 1000};

// The animation steps of one run of the demo, frame by frame: 0 on the first
// frame (nothing timed yet), 50 ms on the second (the frame timer's first
// measurement in the offscreen runs), then the frame time. The run ends once
// it has shown all its keys will do: at a frame that ends at time 1 (the
// loop's start) with every bone's keys as at such a frame before, since from
// there each bone's keys repeat what they did; and not before 250 frames
// (4 s at 16 ms), nor after an hour of frames.
class DemoSteps {
 public:
  explicit DemoSteps(double frame_ms) : frame_ms_(frame_ms) {}

  // The step of the next frame, in animation frames.
  float Next();
  // After each frame's UpdateAnimation, with its playback state: whether the
  // run ends here.
  bool Ends(const PlaybackState& state);
  // Frames so far.
  std::int64_t Frames() const { return frames_; }

 private:
  // True when every bone's key and next key frame were seen at time 1 before;
  // records them.
  bool KeysRepeat(const PlaybackState& state);

  double frame_ms_;
  std::int64_t frames_ = 0;
  std::vector<std::set<std::pair<std::int16_t, std::int16_t>>> seen_;  // by bone number
};

}  // namespace marionette
