// The rules every window keeps on its events (window.h), run on each window
// system through its own native events: SDL's (on its offscreen driver), the
// Wayland window's (through its translation of the seat's and toplevel's
// events, without a compositor) and the offscreen window's key script.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/window/key_script.h"
#include "platform/window/offscreen_window.h"
#include "platform/window/sdl_window.h"
#include "platform/window/wayland_input.h"
#include "library_allocations.h"

namespace platform {
namespace {

enum class Input {
  kEscapeDown,
  kEscapeUp,
  kLeftDownWithShiftCtrlAlt,  // and Caps Lock, which is no shift bit
  kLeftUp,
  kTextBeyond16Bits,  // "a", "é", then U+1F600
  kClose,
  kLeftButtonDown,  // at 10, 20, as the buttons below
  kMiddleButtonUp,
  kRightButtonDown,
  kSideButtonDown,
};

// A window system and the way to make it send native events.
class Backend {
 public:
  virtual ~Backend() = default;
  // Makes the window system send these; false when it has no such events.
  virtual bool Send(const std::vector<Input>& inputs) = 0;
  virtual Window& TheWindow() = 0;
  // The hand-overs that bring what was sent.
  virtual void HandOver() { TheWindow().DoEvents(); }
};

// Puts made-up events into SDL's own queue, from which the window's DoEvents then fetches them
// like real ones.
class SdlBackend final : public Backend {
 public:
  SdlBackend() {
    // Has to come before the window is made, since SDL reads the driver's name when its video
    // starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = std::make_unique<SdlWindow>();
    window_->DoEvents();  // whatever the window's opening queued
  }

  bool Send(const std::vector<Input>& inputs) override {
    for (const Input input : inputs) Push(input);
    return true;
  }
  Window& TheWindow() override { return *window_; }

 private:
  // Keys and buttons return through helpers that push an event of their own; text and close fill
  // the local event and break to the push at the end. These functions return void because
  // ASSERT_EQ needs that, so a failed push is recorded as a failure while Send still returns true.
  static void Push(Input input) {
    SDL_Event event{};
    switch (input) {
      case Input::kEscapeDown:
        return PushKey(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE);
      case Input::kEscapeUp:
        return PushKey(SDL_KEYUP, SDLK_ESCAPE, KMOD_NONE);
      case Input::kLeftDownWithShiftCtrlAlt:
        return PushKey(SDL_KEYDOWN, SDLK_LEFT, KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT | KMOD_CAPS);
      case Input::kLeftUp:
        return PushKey(SDL_KEYUP, SDLK_LEFT, KMOD_NONE);
      case Input::kTextBeyond16Bits:
        event.type = SDL_TEXTINPUT;
        // UTF-8 of one, two and four bytes: 61, C3 A9, F0 9F 98 80. The 16-bit codes 97 and 233
        // must come through and the third character must not.
        SDL_strlcpy(event.text.text, "a\xC3\xA9\xF0\x9F\x98\x80", sizeof event.text.text);
        break;
      case Input::kClose:
        event.type = SDL_QUIT;
        break;
      case Input::kLeftButtonDown:
        return PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
      case Input::kMiddleButtonUp:
        return PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
      case Input::kRightButtonDown:
        return PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
      case Input::kSideButtonDown:
        return PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1);
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  static void PushKey(Uint32 type, SDL_Keycode key, int modifiers) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = static_cast<Uint16>(modifiers);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  static void PushButton(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.button.type = type;
    event.button.button = button;
    event.button.x = 10;
    event.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // Declared before the window so that it is destroyed after it, as members go in reverse order.
  LibraryAllocations library_allocations_;
  std::unique_ptr<SdlWindow> window_;
};

// A US keymap whose Q types U+1F600 and W types é, in the text form a
// compositor sends, as a file.
constexpr char kKeymap[] = R"keymap(xkb_keymap {
  xkb_keycodes { include "evdev" };
  xkb_types { include "complete" };
  xkb_compat { include "complete" };
  xkb_symbols {
    include "pc+us+inet(evdev)"
    key <AD01> { [ U1F600 ] };
    key <AD02> { [ eacute ] };
  };
};
)keymap";

// The Wayland window's events without its connection: what its listeners
// would hand the translation, queued on a window that has nothing to fetch.
class WaylandBackend final : public Backend {
 public:
  WaylandBackend() {
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    // sizeof counts the terminating zero, so the file holds it and the size given to Keymap below
    // includes it.
    if (fd < 0 || write(fd, kKeymap, sizeof kKeymap) != ssize_t{sizeof kKeymap}) {
      ADD_FAILURE() << "no keymap file";
    }
    try {
      input_.Keymap(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, sizeof kKeymap);
    } catch (const std::exception& error) {
      // Kept instead of thrown on, so that Send can report it as a failure with its cause and
      // return false.
      keymap_error_ = error.what();
    }
    // Reached whether or not Keymap threw, so the descriptor is closed on both paths.
    close(fd);
  }

  bool Send(const std::vector<Input>& inputs) override {
    if (!keymap_error_.empty()) {
      ADD_FAILURE() << "no xkb data (xkb-data) to make a keymap from: " << keymap_error_;
      return false;
    }
    for (const Input input : inputs) Take(input);
    return true;
  }
  Window& TheWindow() override { return window_; }

 private:
  // Opens the base class's event queue to the translation. TakeEvents fetches nothing, so DoEvents
  // has just what WaylandInput queued to hand over.
  class QueuedWindow final : public Window {
   public:
    void Present(const std::uint16_t*, int, int, int) override {}
    WindowEventQueue& Queue() { return Events(); }

   private:
    void TakeEvents(bool) override {}
  };

  // xkbcommon's modifier indices in its keymaps: Shift 0, Lock 1, Control 2, Mod1 (Alt) 3.
  static constexpr std::uint32_t kShiftLockCtrlAlt = 0b1111;

  void Take(Input input) {
    const auto now = WaylandInput::Clock::now();
    const auto tap = [&](std::uint32_t key) {
      input_.Key(key, WL_KEYBOARD_KEY_STATE_PRESSED, now);
      input_.Key(key, WL_KEYBOARD_KEY_STATE_RELEASED, now);
    };
    // A Wayland button event carries no position, so the pointer is placed first; without that the
    // expected 10,20 could not appear in the log.
    const auto button = [&](std::uint32_t code, bool down) {
      input_.PointerAt(wl_fixed_from_int(10), wl_fixed_from_int(20));
      input_.Button(code, down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    };
    switch (input) {
      case Input::kEscapeDown:
        return input_.Key(KEY_ESC, WL_KEYBOARD_KEY_STATE_PRESSED, now);
      case Input::kEscapeUp:
        return input_.Key(KEY_ESC, WL_KEYBOARD_KEY_STATE_RELEASED, now);
      case Input::kLeftDownWithShiftCtrlAlt:
        // Sent before the key, whose shift bits come from the modifiers known at that moment. Four
        // bits are set, yet the rule expects 7, which is Shift 1 + Ctrl 2 + Alt 4: Caps Lock must
        // add nothing.
        input_.Modifiers(kShiftLockCtrlAlt, 0, 0, 0);
        return input_.Key(KEY_LEFT, WL_KEYBOARD_KEY_STATE_PRESSED, now);
      case Input::kLeftUp:
        input_.Modifiers(0, 0, 0, 0);
        return input_.Key(KEY_LEFT, WL_KEYBOARD_KEY_STATE_RELEASED, now);
      case Input::kTextBeyond16Bits:
        // With the keymap above these type "a", "é" and U+1F600, the same text SDL's backend sends
        // as one event. A key is released before the next is pressed, so none stays held.
        tap(KEY_A);
        tap(KEY_W);
        return tap(KEY_Q);
      case Input::kClose:
        return input_.Close();
      case Input::kLeftButtonDown:
        return button(BTN_LEFT, true);
      case Input::kMiddleButtonUp:
        return button(BTN_MIDDLE, false);
      case Input::kRightButtonDown:
        return button(BTN_RIGHT, true);
      case Input::kSideButtonDown:
        return button(BTN_SIDE, true);
    }
  }

  // Has to stand before input_, whose initialiser takes this window's queue.
  QueuedWindow window_;
  WaylandInput input_{window_.Queue()};
  std::string keymap_error_;
};

// Its script has keys without modifiers only: Escape goes down at the first
// hand-over of frame 1; its key-up comes at frame 2's, after the picture.
class OffscreenBackend final : public Backend {
 public:
  // The window is made here, not in a constructor, because the script is part of what the window
  // is built from. Sequences other than Escape down, alone or followed by its key-up, give false,
  // which the test treats as a failure; that is why this system has a smaller suite of its own.
  bool Send(const std::vector<Input>& inputs) override {
    escape_up_ = inputs == std::vector{Input::kEscapeDown, Input::kEscapeUp};
    if (inputs != std::vector{Input::kEscapeDown} && !escape_up_) return false;
    window_ = std::make_unique<OffscreenWindow>(ParseKeyScript("1:escape"), 16, 1000,
                                                OffscreenWindow::FrameCallback{});
    return true;
  }
  // The key-up needs the script to reach frame 2, and a Present has to come between for that.
  // Escape down alone is there after the first DoEvents, so that case stops early.
  void HandOver() override {
    window_->DoEvents();
    if (!escape_up_) return;
    const std::uint16_t pixel = 0;
    window_->Present(&pixel, 1, 1, 1);
    window_->DoEvents();  // still frame 1
    window_->DoEvents();
  }
  // Valid once Send has returned true; before that there is no window to refer to.
  Window& TheWindow() override { return *window_; }

 private:
  std::unique_ptr<OffscreenWindow> window_;
  bool escape_up_ = false;
};

// The order matters: NameOf uses these values as indices into its names.
enum class System { kSdl, kWayland, kOffscreen };

// The switch lists every System and has no default, so a compiler can warn when a new one is added
// without a backend. The last one breaks out so that the function ends in a return.
std::unique_ptr<Backend> BackendOf(System system) {
  switch (system) {
    case System::kSdl:
      return std::make_unique<SdlBackend>();
    case System::kWayland:
      return std::make_unique<WaylandBackend>();
    case System::kOffscreen:
      break;
  }
  return std::make_unique<OffscreenBackend>();
}

// The expected strings have the form the test's handlers log: "down code shift", "up code shift",
// "press code" and "button number down x,y". They are compared in order, so a rule also fixes the
// sequence of the events.
struct RuleCase {
  const char* rule;
  std::vector<Input> inputs;
  std::vector<std::string> handed_over;
};

class WindowRules : public testing::TestWithParam<std::tuple<System, RuleCase>> {};

// Events are sent before there are handlers, then the handlers are set, then the hand-over runs.
// The same expected log has to come out whichever backend stands behind the window.
TEST_P(WindowRules, HoldOnEveryWindowSystem) {
  const auto& [system, test] = GetParam();
  const std::unique_ptr<Backend> backend = BackendOf(system);
  // Stops here on false, since an offscreen backend that refused the inputs has no window for the
  // lines below.
  ASSERT_TRUE(backend->Send(test.inputs)) << "no such native events";
  std::vector<std::string> log;
  WindowHandlers handlers;
  handlers.KeyDown = [&](std::int16_t code, std::int16_t shift) {
    log.push_back("down " + std::to_string(code) + " " + std::to_string(shift));
  };
  handlers.KeyUp = [&](std::int16_t code, std::int16_t shift) {
    log.push_back("up " + std::to_string(code) + " " + std::to_string(shift));
  };
  handlers.KeyPress = [&](std::int16_t code) { log.push_back("press " + std::to_string(code)); };
  handlers.MouseButtonChange = [&](MouseButton button, bool down, int x, int y) {
    log.push_back("button " + std::to_string(int(button)) + (down ? " down " : " up ") +
                  std::to_string(x) + "," + std::to_string(y));
  };
  Window& window = backend->TheWindow();
  window.SetHandlers(handlers);
  // Setting handlers must not deliver what is already waiting; events come out in DoEvents alone.
  EXPECT_TRUE(log.empty());
  backend->HandOver();
  EXPECT_EQ(log, test.handed_over);
}

// The first two entries are picked by index for the offscreen suite below, so new rules belong
// after them. In the last rule the side button goes down between left and middle and must leave no
// line, so four inputs give three entries.
const RuleCase kRules[] = {
    {"EscapeIsFollowedByCharacter27", {Input::kEscapeDown}, {"down 27 0", "press 27"}},
    {"EscapesKeyUpIsPlain", {Input::kEscapeDown, Input::kEscapeUp},
     {"down 27 0", "press 27", "up 27 0"}},
    {"CloseIsCharacter27", {Input::kClose}, {"press 27"}},
    {"ShiftCtrlAltAreTheShiftBits", {Input::kLeftDownWithShiftCtrlAlt, Input::kLeftUp},
     {"down 37 7", "up 37 0"}},
    {"TextBeyond16BitCodesIsDropped", {Input::kTextBeyond16Bits}, {"press 97", "press 233"}},
    {"OnlyLeftMiddleAndRightButtons",
     {Input::kLeftButtonDown, Input::kSideButtonDown, Input::kMiddleButtonUp,
      Input::kRightButtonDown},
     {"button 0 down 10,20", "button 1 up 10,20", "button 2 down 10,20"}},
};

// Gives names such as "Wayland_CloseIsCharacter27". GoogleTest wants them unique within a suite
// and made of letters, digits and underscores, so a rule's name must keep to that too.
std::string NameOf(const testing::TestParamInfo<WindowRules::ParamType>& info) {
  constexpr const char* kNames[] = {"Sdl", "Wayland", "Offscreen"};
  return std::string(kNames[int(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).rule;
}

// Two systems times six rules make twelve tests.
INSTANTIATE_TEST_SUITE_P(Rules, WindowRules,
                         testing::Combine(testing::Values(System::kSdl, System::kWayland),
                                          testing::ValuesIn(kRules)),
                         NameOf);
// A key script has Escape, without modifiers.
INSTANTIATE_TEST_SUITE_P(ScriptedRules, WindowRules,
                         testing::Combine(testing::Values(System::kOffscreen),
                                          testing::Values(kRules[0], kRules[1])),
                         NameOf);

}  // namespace
}  // namespace platform
