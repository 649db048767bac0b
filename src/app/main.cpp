// marionette: the demo, full screen, with its files from its own folder.
#include <cstdio>
#include <memory>

#include "platform/window/executable_folder.h"
#include "platform/window/sdl_window.h"
#include "shell/main_program.h"

int main() {
  std::unique_ptr<platform::SdlWindow> window;
  std::string folder;
  try {
    folder = platform::ExecutableFolder();
    window = std::make_unique<platform::SdlWindow>();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "marionette: %s\n", error.what());
    return 1;
  }
  return marionette::RunProgram(std::move(window), folder);
}
