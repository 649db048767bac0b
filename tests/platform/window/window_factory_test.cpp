/*
 * Finds out which window system OpenWindow picks from the environment. A case sets or clears the
 * three display variables and calls OpenWindow with names that lead nowhere, so the call has to
 * throw, and the operation recorded in the PlatformError tells which system was tried. The
 * environment belongs to the whole process, so a case writes or clears every variable it depends
 * on and takes nothing over from the case before.
 */
#include "platform/window/window_factory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "core/errors.h"
#include "library_allocations.h"

namespace platform {
namespace {

// Which window opens, told by the call that fails when none of the displays
// named exists: the Wayland window's connection, or SDL's video.
struct DisplayCase {
  const char* name;
  const char* video_driver;  // nullptr: not set
  const char* wayland_display;
  const char* x_display;
  const char* failing_call;
};

class OpenWindowChoice : public testing::TestWithParam<DisplayCase> {};

// An absent variable differs from an empty one to getenv, so nullptr removes it. The 1 makes
// setenv overwrite what the session or an earlier case left.
void SetOrUnset(const char* variable, const char* value) {
  if (value != nullptr) {
    setenv(variable, value, 1);
  } else {
    unsetenv(variable);
  }
}

TEST_P(OpenWindowChoice, PicksTheWindowOfTheDisplayNamed) {
  const LibraryAllocations library_allocations;
  const DisplayCase& display = GetParam();
  SetOrUnset("SDL_VIDEODRIVER", display.video_driver);
  SetOrUnset("WAYLAND_DISPLAY", display.wayland_display);
  SetOrUnset("DISPLAY", display.x_display);
  unsetenv("XAUTHORITY");
  try {
    OpenWindow();
    FAIL() << "a window opened on displays that do not exist";
  } catch (const core::PlatformError& error) {
    EXPECT_EQ(error.Operation(), display.failing_call) << error.what();
    // Guarded by the operation as well, because in X11AskedFor a Wayland name is set but SDL's
    // video is what fails.
    if (display.wayland_display != nullptr && error.Operation() == "wl_display_connect") {
      EXPECT_NE(std::string(error.what()).find(display.wayland_display), std::string::npos)
          << error.what();
    }
  }
}

constexpr const char* kAbsentWayland = "marionette-no-such-display";
constexpr const char* kAbsentX = ":32767";
constexpr const char* kSdlVideo = "SDL_InitSubSystem(SDL_INIT_VIDEO)";

INSTANTIATE_TEST_SUITE_P(
    Displays, OpenWindowChoice,
    testing::Values(
        DisplayCase{"WaylandAlone", nullptr, kAbsentWayland, nullptr, "wl_display_connect"},
        DisplayCase{"WaylandAskedFor", "wayland", kAbsentWayland, kAbsentX, "wl_display_connect"},
        DisplayCase{"BothNamed", nullptr, kAbsentWayland, kAbsentX, "wl_display_connect"},
        DisplayCase{"XAlone", nullptr, nullptr, kAbsentX, kSdlVideo},
        DisplayCase{"X11AskedFor", "x11", kAbsentWayland, kAbsentX, kSdlVideo}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
