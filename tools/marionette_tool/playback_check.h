#pragma once
// Plays the demo's animation with the program's own StartAnimation and
// UpdateAnimation, to find where it fails.
#include <optional>
#include <string>

namespace marionette::tool {

// Plays the played animation of model slot 1 as one run of the demo at
// `frame_ms` frames (DemoSteps), in playback slot 1. The first error, with
// the frame, the time and the bone being posed; none when the run ends
// without one. Model slot 0 is used to find the bone and left empty.
std::optional<std::string> FirstPlaybackError(double frame_ms);

}  // namespace marionette::tool
