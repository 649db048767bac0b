#pragma once
// The viewer's playback of one animation of a character it holds, on the
// demo's own time line: the animation starts at time
// 0 and moves on by the demo's step at 60 frames a second, so step n shows
// what the demo shows n / 60 seconds after the start. Going back replays
// from the nearest kept state.
#include <cstdint>
#include <vector>

#include "model/character.h"
#include "model/playback_state.h"

namespace marionette::tool {

// The demo's step at 60 frames a second: 1000 / 60 ms over 40 ms a frame.
inline constexpr double kStepsPerSecond = 60;
inline constexpr double kFramesPerStep = 25.0 / 60;
// A copy of the playback state is kept every this many steps.
inline constexpr std::int64_t kCheckpointSteps = 64;

class Playback {
 public:
  // The character played from now on, as it is until the next Start.
  void Show(Character character);
  // StartAnimation of `anim` from time 0 on the character; step 0.
  void Start(std::int16_t anim);
  // The mode the character is drawn in: 0 solid, 1 wireframe and skeleton, 2 skeleton.
  void SetMode(std::int16_t render_mode) { character_.render_mode = render_mode; }

  // Plays on or back to step `step` (at least 0): forward by UpdateAnimation
  // steps, backward from the last checkpoint at or before it.
  void GoTo(std::int64_t step);
  // The first step at or after animation frame `frame` of the first pass.
  static std::int64_t StepAtFrame(double frame);
  // The next or the previous whole animation frame (1 or -1).
  void StepFrame(int direction);
  // Adds this many seconds of play at `speed`; a fraction of a step waits
  // for the next call.
  void Play(double seconds, double speed);

  std::int64_t Step() const { return step_; }
  std::int16_t Anim() const { return anim_; }
  std::size_t Checkpoints() const { return checkpoints_.size(); }
  // The character with the pose of the current step.
  const Character& Shown() const { return character_; }

 private:
  void Advance();

  Character character_;
  std::int16_t anim_ = 0;
  std::int64_t step_ = 0;
  double pending_steps_ = 0;
  std::vector<PlaybackState> checkpoints_;  // entry i: the state at step i x kCheckpointSteps
};

}  // namespace marionette::tool
