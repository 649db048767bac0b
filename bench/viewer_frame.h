#pragma once
// The viewer's whole frame, as `marionette-tool view` draws it: the clear, the
// ground, the character in solid mode, the overlay and the presentation on to
// a window surface of the screen's usual format (XRGB8888, in memory).
#include <string>

#include "frame_samples.h"
#include "graphics/device_setup.h"

namespace marionette {

// Opens the viewer on the character file in `folder` at `size`, paused, and
// times frames that each step one animation frame on and draw everything.
// Replaces the program's display objects.
FrameTimes MedianViewerFrameTimes(const std::string& folder, DisplaySize size, SampleCounts counts);

}  // namespace marionette
