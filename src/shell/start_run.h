#pragma once
// The start of a run: every piece of the program's module state made anew,
// so that each run in a process behaves as the first.
#include <memory>
#include <string>

#include "platform/window/window.h"

namespace marionette {

// Every module's state as at program start: the DirectX objects released,
// the set-up's records, the model and playback slots, the render settings,
// the skeleton lines, the key flags, the frame timer and the scene emptied.
// For the tools that run a part of the program.
void ResetProgramState();

// ResetProgramState, then `folder` as the program's folder and `window` as
// Form1, its tick clock started.
void StartRun(std::unique_ptr<platform::Window> window, const std::string& folder);

}  // namespace marionette
