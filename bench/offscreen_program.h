#pragma once
// The program started on the offscreen window (16 ms frames, no keys) with
// its files from `folder`, its scene loaded: ready for RunFrame.
#include <climits>
#include <memory>
#include <string>

#include "platform/window/offscreen_window.h"
#include "shell/game.h"
#include "shell/main_program.h"
#include "shell/start_run.h"

namespace marionette {

inline void StartProgramOffscreen(const std::string& folder) {
  StartRun(std::make_unique<platform::OffscreenWindow>(platform::KeyScript{}, 16, INT_MAX,
                                                       platform::OffscreenWindow::FrameCallback{}),
           folder);
  SetUpGraphics();
  LoadScene();
}

}  // namespace marionette
