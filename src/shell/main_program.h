#pragma once
#include <memory>
#include <string>

#include "platform/window/window.h"

namespace marionette {

// The display and device set-up, in its fixed order, on Form1.
void SetUpGraphics();

// The set-up, then the frame loop; does not return.
[[noreturn]] void Main();

// Runs the whole program in `window` with its files from `folder`, until it
// ends, each run from a fresh start (StartRun); returns the exit status,
// having written the one line on stderr that an error gets.
int RunProgram(std::unique_ptr<platform::Window> window, const std::string& folder);

}  // namespace marionette
