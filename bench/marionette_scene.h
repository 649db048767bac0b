#pragma once
// The scene through marionette's own device, with the frame loop's calls.
#include "scene_frame.h"
#include "scene_workloads.h"

namespace marionette {

// Draws one frame into the program's back buffer: the clear, and for a scene
// the ground, the character (the program's DrawCharacter) and the title;
// returns when the frame is finished.
void DrawWithDevice(const SceneFrame& scene, const SceneWorkload& workload);

}  // namespace marionette
