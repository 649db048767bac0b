/*
 * Starts a run, sets up the graphics, enters the frame loop and turns the exception that ends it
 * into an exit status.
 */
#include "shell/main_program.h"

#include <cstdio>

#include "graphics/device_setup.h"
#include "shell/form1.h"
#include "shell/game.h"
#include "shell/shutdown.h"
#include "shell/start_run.h"

namespace marionette {

void SetUpGraphics() {
  // The display is bound to Form1, so StartRun must have attached the window.
  InitDisplay(Form1.get());
  InitDirect3D();
  CreateZBuffer();
  InitDevice();
  InitRenderStates();
}

void Main() {
  SetUpGraphics();
  Game();
}

int RunProgram(std::unique_ptr<platform::Window> window, const std::string& folder) {
  std::string failure;
  try {
    StartRun(std::move(window), folder);
    Main();
  } catch (const ProgramEnd& end) {
    failure = end.message;
    // Status 0 is a normal end and prints nothing.
    if (end.status == 0) return 0;
  } catch (const std::exception& error) {
    failure = error.what();  // a set-up step without a handler of its own
  }
  std::fprintf(stderr, "marionette: %s\n", failure.c_str());
  return 1;
}

}  // namespace marionette
