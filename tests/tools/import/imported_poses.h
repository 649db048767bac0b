#pragma once
// Holds an imported character file to the glTF fixture it came from: the file
// is played by the program's own StartAnimation and UpdateAnimation, a frame
// a step, and at every whole frame of its steady loop each joint and each
// vertex, placed by the program's own world matrices, is compared with where
// the fixture puts it.
#include <cstdint>
#include <string>

#include "anim/update_animation.h"
#include "gltf_fixture.h"
#include "model/load_model.h"
#include "model/start_animation.h"
#include "shell/scene.h"
#include "shell/start_run.h"

namespace marionette::testing {

// Plays animation `number` of `file` in model and playback slot 1 and calls
// `at(frame)` at each whole frame of one steady loop (from the first time the
// time wraps back to 1 until it wraps again).
template <class At>
void PlaySteadyLoop(const std::string& file, std::int16_t number, At at) {
  ResetProgramState();
  PlayStates[kCharacterSlot] = LoadModel(file, kCharacterSlot);
  StartAnimation(kCharacterSlot, kCharacterSlot, number, 0);
  float previous = PlayStates[kCharacterSlot].Time;
  bool looping = false;
  for (int step = 0; step < 100000; ++step) {
    UpdateAnimation(kCharacterSlot, kCharacterSlot, 1.0f);
    const float time = PlayStates[kCharacterSlot].Time;
    if (time < previous) {
      if (looping) return;
      looping = true;
    }
    previous = time;
    if (looping) at(static_cast<int>(time));
  }
}

// The largest distance found, as a part of the fixture's height; `animation`
// is the fixture's animation that became number `number` in the file
// (frame f of the file is the fixture's frame f - 1), `played` the one that
// became number 2, whose lowest point stands on the ground.
double WorstPoseError(const GltfFixture& fixture, int animation, int played, const std::string& file,
                      std::int16_t number, double metres);

// The figure's height at rest, metres.
double FixtureHeight(const GltfFixture& fixture);

}  // namespace marionette::testing
