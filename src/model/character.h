#pragma once
// A character as a value: what one animated figure is made of. The routines
// that load, animate and draw a character take it as an argument, so a
// process may hold any number side by side; the demo's own character lives in
// its slots (Models, PlayStates, RenderMode) and its routines forward to the
// same code.
#include <cstdint>

#include "model/model_records.h"
#include "model/playback_state.h"

namespace marionette {

struct Character {
  // The figure as its file describes it; the texture-coordinate split is the
  // only change the program makes to it.
  ModelRecord model;
  // The animation being played and every bone's pose; its Model field names
  // a slot and is not read for a character of its own.
  PlaybackState state;
  // 0 solid body parts; 1 wireframe body parts and skeleton lines; 2 lines only.
  std::int16_t render_mode = 0;
};

}  // namespace marionette
