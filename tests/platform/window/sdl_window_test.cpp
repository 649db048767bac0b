/*
 * Drives a real SdlWindow by pushing events into SDL's queue and reading what its handlers write
 * to a log. Nothing may reach the log until DoEvents or WaitEvents hands the queue over, so the
 * tests push first, check, then call one of these. Opening the window may queue events of its own,
 * which a first DoEvents drains. Further tests time Present and check the error raised when no
 * display can be opened.
 */
#include "platform/window/sdl_window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors.h"
#include "library_allocations.h"

namespace platform {
namespace {

// SDL's offscreen video driver stands in for a display; the events are SDL's own.
class SdlWindowOffscreen : public testing::Test {
 protected:
  // SDL reads the driver's name when its video starts, so the variable must be set before the
  // window is made.
  SdlWindowOffscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = std::make_unique<SdlWindow>();
    window_->SetHandlers({
        [this](std::int16_t code, std::int16_t shift) {
          log_.push_back("down " + std::to_string(code) + " " + std::to_string(shift));
        },
        [this](std::int16_t code, std::int16_t shift) {
          log_.push_back("up " + std::to_string(code) + " " + std::to_string(shift));
        },
        [this](std::int16_t code) { log_.push_back("press " + std::to_string(code)); },
    });
  }

  // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
  // number on error. A failed ASSERT leaves only this helper, not the test that called it.
  static void PushKey(Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // The event holds its text in a fixed array, so SDL_strlcpy cuts a longer string to fit and
  // still ends it with a zero.
  static void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  static void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // Declared before window_, so that it is made before the window opens and destroyed after the
  // window is gone.
  LibraryAllocations library_allocations_;
  std::unique_ptr<SdlWindow> window_;
  std::vector<std::string> log_;
};

TEST_F(SdlWindowOffscreen, EventsWaitForTheHandOverAndArriveInOrder) {
  window_->DoEvents();  // whatever the window's opening queued
  log_.clear();
  PushKey(SDL_KEYDOWN, SDLK_LEFT, KMOD_LSHIFT);
  PushKey(SDL_KEYDOWN, SDLK_LEFT, KMOD_LSHIFT);  // auto-repeat
  PushKey(SDL_KEYDOWN, SDLK_a);
  // UTF-8 for three characters: a gives press 97, C3 A9 is U+00E9 and gives press 233, and the
  // four-byte U+1F600, too large for a 16-bit code, gives nothing. SDLK_a above leaves no entry
  // either, as it has no virtual key.
  PushText("a\xC3\xA9\xF0\x9F\x98\x80");
  PushKey(SDL_KEYUP, SDLK_LEFT);
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  PushQuit();
  EXPECT_TRUE(log_.empty());
  window_->DoEvents();
  // Escape gives both a down and a press; the last press 27 comes from the quit event, which is
  // passed on as an Escape press.
  EXPECT_EQ(log_, (std::vector<std::string>{"down 37 1", "down 37 1", "press 97", "press 233",
                                            "up 37 0", "down 27 0", "press 27", "press 27"}));
}

// The viewer's events: mouse buttons, motion and wheel, the new size and a
// dropped file, in order, only at the hand-over (or after a wait for one).
TEST_F(SdlWindowOffscreen, MouseResizeAndDropEventsReachTheirHandlers) {
  window_->DoEvents();
  log_.clear();
  WindowHandlers handlers;
  handlers.MouseButtonChange = [this](MouseButton button, bool down, int x, int y) {
    log_.push_back("button " + std::to_string(int(button)) + (down ? " down " : " up ") +
                   std::to_string(x) + "," + std::to_string(y));
  };
  handlers.MouseMove = [this](int x, int y) {
    log_.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  handlers.MouseWheel = [this](int notches) { log_.push_back("wheel " + std::to_string(notches)); };
  handlers.Resize = [this](int width, int height) {
    log_.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
  };
  handlers.FileDrop = [this](const std::string& path) { log_.push_back("drop " + path); };
  handlers.Repaint = [this] { log_.push_back("repaint"); };
  window_->SetHandlers(handlers);

  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button = SDL_MouseButtonEvent{SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_RIGHT, SDL_PRESSED, 1, 0, 10, 20};
  SDL_PushEvent(&event);
  event = {};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.x = 15;
  event.motion.y = 25;
  SDL_PushEvent(&event);
  event = {};
  event.wheel.type = SDL_MOUSEWHEEL;
  event.wheel.y = -2;
  // Flipped means that SDL reports the opposite sign, so y = -2 must arrive as 2 notches.
  event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&event);
  event = {};
  event.button = SDL_MouseButtonEvent{SDL_MOUSEBUTTONUP, 0, 0, 0, SDL_BUTTON_LEFT, SDL_RELEASED, 1, 0, 3, 4};
  SDL_PushEvent(&event);
  event = {};
  event.drop.type = SDL_DROPFILE;
  // The receiver of a drop event frees the path with SDL_free, so it must come from SDL's
  // allocator and not be a literal.
  event.drop.file = SDL_strdup("/tmp/a figure.ani");
  SDL_PushEvent(&event);
  event = {};
  event.window.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&event);
  event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  SDL_PushEvent(&event);
  EXPECT_TRUE(log_.empty());
  window_->WaitEvents();
  const SdlWindow::PixelSize size = window_->SizeInPixels();
  // The pushed event leaves its width and height at zero, so the expected size is asked of the
  // window itself.
  const std::string resized = "size " + std::to_string(size.width) + "x" + std::to_string(size.height);
  // Six entries are compared one by one and the size must come last. The check also keeps begin()
  // + 6 inside the log.
  ASSERT_GE(log_.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(log_.begin(), log_.begin() + 6),
            (std::vector<std::string>{"button 2 down 10,20", "move 15,25", "wheel 2",
                                      "button 0 up 3,4", "drop /tmp/a figure.ani", "repaint"}));
  EXPECT_EQ(log_.back(), resized);
}

TEST_F(SdlWindowOffscreen, AFloodOfKeysIsHandedOverWholeAndEscapeIsNotLost) {
  window_->DoEvents();
  log_.clear();
  constexpr int kPairs = 5000;
  for (int i = 0; i < kPairs; ++i) {
    PushKey(SDL_KEYDOWN, i % 2 ? SDLK_SPACE : SDLK_UP);
    PushKey(SDL_KEYUP, i % 2 ? SDLK_SPACE : SDLK_UP);
  }
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  window_->DoEvents();
  // 5000 pairs give 10000 entries, as Space yields no press without a text event. Escape adds its
  // down at index 10000 and its press after it.
  ASSERT_EQ(log_.size(), 2u * kPairs + 2);
  EXPECT_EQ(log_[2 * kPairs], "down 27 0");
  EXPECT_EQ(log_.back(), "press 27");
}

TEST_F(SdlWindowOffscreen, AHandlerThatThrowsLeavesTheRestPending) {
  window_->DoEvents();
  int presses = 0;
  window_->SetHandlers({{}, {}, [&](std::int16_t) {
                          ++presses;
                          throw std::runtime_error("ShutDown");
                        }});
  PushText("x");
  PushKey(SDL_KEYDOWN, SDLK_SPACE);  // no KeyDown handler: nothing happens
  PushText("y");
  // The throw at x ends the first hand-over with y still queued; the second call passes the space
  // key and throws at y.
  EXPECT_THROW(window_->DoEvents(), std::runtime_error);
  EXPECT_EQ(presses, 1);
  EXPECT_THROW(window_->DoEvents(), std::runtime_error);
  EXPECT_EQ(presses, 2);
}

TEST_F(SdlWindowOffscreen, PresentsPicturesOfAnySizeAtMostOncePerRefresh) {
  std::vector<std::uint16_t> picture(640 * 480, 0xF800);
  // Three pictures need at least two full refreshes between them: 2 x 16.7 ms is just over the 33
  // ms asked for. The second picture is 320 wide but still lies in rows of 640 pixels.
  const auto start = std::chrono::steady_clock::now();
  window_->Present(picture.data(), 640, 480, 640);
  window_->Present(picture.data(), 320, 240, 640);
  window_->Present(picture.data(), 640, 480, 640);
  // 60 Hz when the display has no refresh rate of its own.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(33));
}

// Without a display the window cannot open, whether SDL picks its video
// driver (and would fall back to one that shows nothing) or is told to use X11.
class SdlWindowWithoutDisplay : public testing::TestWithParam<const char*> {};

TEST_P(SdlWindowWithoutDisplay, RaisesAPlatformErrorNamingTheCall) {
  const LibraryAllocations library_allocations;
  if (GetParam() != nullptr) {
    setenv("SDL_VIDEODRIVER", GetParam(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  setenv("DISPLAY", ":32767", 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("XAUTHORITY");
  try {
    SdlWindow window;
    FAIL() << "a window opened without a display, driver " << SDL_GetCurrentVideoDriver();
  } catch (const core::PlatformError& error) {
    EXPECT_EQ(error.Operation(), "SDL_InitSubSystem(SDL_INIT_VIDEO)") << error.what();
    // The message must exceed the call's name by more than two characters, so a bare separator
    // after it does not count as a reason.
    EXPECT_GT(std::string(error.what()).size(), error.Operation().size() + 2) << "no reason given";
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlWindowWithoutDisplay,
                         testing::Values(nullptr, "x11"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // A std::string cannot be built from a null pointer, so that case gets
                           // a name of its own.
                           return std::string(info.param == nullptr ? "SdlsChoice" : info.param);
                         });

}  // namespace
}  // namespace platform
