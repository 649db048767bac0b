// marionette: the demo, full screen, with its files from its own folder.
#include <cstdio>
#include <memory>

#include "platform/window/executable_folder.h"
#include "platform/window/window_factory.h"
#include "shell/main_program.h"

int main() {
  std::unique_ptr<platform::Window> window;
  std::string folder;
  try {
    folder = platform::ExecutableFolder();
    window = platform::OpenWindow();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "marionette: %s\n", error.what());
    return 1;
  }
  return marionette::RunProgram(std::move(window), folder);
}
