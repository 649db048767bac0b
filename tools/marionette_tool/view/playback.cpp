/*
 * Plays an animation as a count of fixed steps, so a position is reached by running the same
 * updates again from a kept state. Start resets the count and keeps the state of step 0. StepFrame
 * and Play turn their request into a step number and leave the move to GoTo, which runs Advance
 * forward or first restores a checkpoint that Advance left on an earlier pass.
 */
#include "view/playback.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "anim/update_animation.h"
#include "core/checked.h"
#include "model/start_animation.h"

namespace marionette::tool {
namespace {

const float kStep = core::ToFloat(kFramesPerStep);

}  // namespace

void Playback::Show(Character character) {
  character_ = std::move(character);
}

void Playback::Start(std::int16_t anim) {
  anim_ = anim;
  step_ = 0;
  pending_steps_ = 0;
  checkpoints_.clear();
  StartAnimation(character_, anim, 0);
  checkpoints_.push_back(character_.state);
}

void Playback::GoTo(std::int64_t step) {
  step = std::max<std::int64_t>(step, 0);
  if (step < step_) {
    // Going from step 300 back to 200 gives 200 / 64 = 3: the state of step 192 is restored and 8
    // steps are replayed.
    const auto kept = std::min<std::int64_t>(step / kCheckpointSteps,
                                             static_cast<std::int64_t>(checkpoints_.size()) - 1);
    character_.state = checkpoints_[static_cast<std::size_t>(kept)];
    step_ = kept * kCheckpointSteps;
  }
  while (step_ < step) Advance();
}

void Playback::Advance() {
  UpdateAnimation(character_, kStep);
  ++step_;
  // The size test keeps a replay after going back from appending a checkpoint that is already
  // there, which would shift later entries off their steps.
  if (step_ % kCheckpointSteps == 0 &&
      step_ / kCheckpointSteps == static_cast<std::int64_t>(checkpoints_.size())) {
    checkpoints_.push_back(character_.state);
  }
}

std::int64_t Playback::StepAtFrame(double frame) {
  // Frames are whole or of a mouse position: a step's rounding error is far
  // below the margin.
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(frame / kFramesPerStep - 1e-9)));
}

void Playback::StepFrame(int direction) {
  const double frame = static_cast<double>(step_) * kFramesPerStep;
  if (direction > 0) return GoTo(StepAtFrame(std::floor(frame + 1e-9) + 1));
  std::int64_t target = StepAtFrame(std::ceil(frame - 1e-9) - 1);
  // Several frames can lead to the current step. At step 15 the frame is 6.25 and the frame before
  // is 6, whose first step is 15 again; going one further to frame 5 gives step 12.
  if (target >= step_) target = StepAtFrame(std::ceil(frame - 1e-9) - 2);
  GoTo(target);
}

void Playback::Play(double seconds, double speed) {
  // At normal speed 0.01 s adds 0.6 of a step and nothing moves; the next 0.01 s makes 1.2, so one
  // step runs and 0.2 waits.
  pending_steps_ += seconds * kStepsPerSecond * speed;
  const auto steps = static_cast<std::int64_t>(std::floor(pending_steps_));
  pending_steps_ -= static_cast<double>(steps);
  GoTo(step_ + steps);
}

}  // namespace marionette::tool
