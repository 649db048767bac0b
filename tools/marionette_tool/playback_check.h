#pragma once
// Plays the demo's animation with the program's own StartAnimation and
// UpdateAnimation, to find where it fails.
#include <optional>
#include <string>

#include "model/model_records.h"

namespace marionette::tool {

// Plays the played animation of `model` as one run of the demo at
// `frame_ms` frames (DemoSteps), in a playback state of its own. The first
// error, with the frame, the time and the bone being posed; none when the run
// ends without one.
std::optional<std::string> FirstPlaybackError(const ModelRecord& model, double frame_ms);

}  // namespace marionette::tool
