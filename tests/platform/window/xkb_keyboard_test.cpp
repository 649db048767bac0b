/*
 * Feeds key codes, modifier masks and points in time to an XkbKeyboard, as a window would on its
 * compositor's events, and compares what lands in the event queue. Time is passed in as an
 * argument, so repeats are examined without waiting. The fixture makes its keymap from the
 * machine's xkb data and skips its tests where there is none; the last test needs no such data.
 */
#include "platform/window/xkb_keyboard.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/errors.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = XkbKeyboard::Clock;

// A US keymap in the text form a compositor sends.
std::string UsKeymapText() {
  std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
      xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
  const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
      xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
      xkb_keymap_unref);
  if (!keymap) return {};
  // xkbcommon hands this string over as malloc'ed memory that the caller frees, hence std::free
  // and not delete.
  std::unique_ptr<char, decltype(&std::free)> text(
      xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), std::free);
  return text.get();
}

class XkbKeyboardTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string keymap = UsKeymapText();
    if (keymap.empty()) GTEST_SKIP() << "no xkb data (xkb-data) to make a keymap from";
    // 25 repeats a second are one every 40 ms, after a first wait of 600 ms.
    keyboard_.UseKeymap(keymap);
    keyboard_.SetRepeat(25, 600ms);
  }

  // The queued events as text, emptying the queue.
  std::vector<std::string> Taken() {
    std::vector<std::string> log;
    for (const WindowEvent& queued : queue_) {
      if (const auto* text = std::get_if<TextEvent>(&queued)) {
        log.push_back("text " + std::to_string(text->code));
        continue;
      }
      const KeyEvent& key = std::get<KeyEvent>(queued);
      const Modifiers& held = key.modifiers;
      // The same bits the window hands to its handlers: Shift 1, Ctrl 2, Alt 4, so Shift with Ctrl
      // would read 3.
      const int bits = (held.shift ? 1 : 0) | (held.ctrl ? 2 : 0) | (held.alt ? 4 : 0);
      log.push_back((key.down ? "down " : "up ") + std::to_string(key.key_code) + " " +
                    std::to_string(bits));
    }
    queue_.clear();
    return log;
  }

  // The release follows before a repeat can fall due, so a tap gives the events of a single press.
  void Tap(std::uint32_t key) {
    keyboard_.Press(key, start_);
    keyboard_.Release(key);
  }

  // Declared before the keyboard, which is constructed on this queue.
  WindowEventQueue queue_;
  XkbKeyboard keyboard_{queue_};
  const Clock::time_point start_ = Clock::now();
};

// The three kinds of key differ: Space gives key events and text, A gives text without key events,
// and Escape and Tab give key events without text. The character 27 is thus not the keyboard's to
// add.
TEST_F(XkbKeyboardTest, KeysBecomeVirtualKeysAndText) {
  for (const std::uint32_t key :
       {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE, KEY_ESC, KEY_A, KEY_TAB, KEY_PAGEUP,
        KEY_PAGEDOWN, KEY_HOME, KEY_F12}) {
    Tap(key);
  }
  EXPECT_EQ(Taken(),
            (std::vector<std::string>{"down 37 0", "up 37 0", "down 39 0", "up 39 0", "down 38 0",
                                      "up 38 0", "down 40 0", "up 40 0", "down 32 0", "text 32",
                                      "up 32 0", "down 27 0", "up 27 0", "text 97",
                                      "down 9 0", "up 9 0", "down 33 0", "up 33 0", "down 34 0",
                                      "up 34 0", "down 36 0", "up 36 0", "down 123 0",
                                      "up 123 0"}));
}

TEST_F(XkbKeyboardTest, ModifiersGiveShiftBitsAndShapeTheText) {
  // Pressing Shift queues nothing and does not set the shift bit by itself; the mask in the next
  // call does.
  keyboard_.Press(KEY_LEFTSHIFT, start_);
  keyboard_.UpdateModifiers(1u << 0, 0, 0, 0);  // Shift is modifier 0 of xkbcommon's keymaps
  Tap(KEY_UP);
  Tap(KEY_A);
  // The new mask replaces the old one, so Shift is no longer held here. Ctrl+C then leaves no
  // trace in the expected log.
  keyboard_.UpdateModifiers(1u << 2, 0, 0, 0);  // Control: no text for Ctrl+C
  Tap(KEY_C);
  keyboard_.UpdateModifiers(1u << 0, 0, 0, 0);
  Tap(KEY_TAB);  // Shift+Tab: its own keysym, the same key
  EXPECT_EQ(Taken(), (std::vector<std::string>{"down 38 1", "up 38 1", "text 65", "down 9 1",
                                               "up 9 1"}));
}

TEST_F(XkbKeyboardTest, AHeldKeyRepeatsAfterTheDelayAtTheRateUntilReleased) {
  keyboard_.Press(KEY_SPACE, start_);
  Taken();
  EXPECT_EQ(keyboard_.NextRepeat(), start_ + 600ms);
  keyboard_.Repeat(start_ + 599ms);
  EXPECT_TRUE(Taken().empty());
  // Repeats fall due at 600, 640 and 680 ms, and a late call catches up on all three at once. The
  // next is then due at 720 ms, counted from the schedule and not from the call.
  keyboard_.Repeat(start_ + 600ms + 80ms);  // the first repeat and two more, 40 ms apart
  EXPECT_EQ(Taken(), (std::vector<std::string>{"down 32 0", "text 32", "down 32 0", "text 32",
                                               "down 32 0", "text 32"}));
  EXPECT_EQ(keyboard_.NextRepeat(), start_ + 600ms + 120ms);
  keyboard_.Release(KEY_SPACE);
  EXPECT_EQ(keyboard_.NextRepeat(), std::nullopt);
  keyboard_.Repeat(start_ + 2s);
  EXPECT_EQ(Taken(), (std::vector<std::string>{"up 32 0"}));
}

// Three reasons in turn: Shift is a modifier, Left has its repeat stopped, and Right is pressed
// while the rate is 0, which turns repeating off. What remains is one key-down each for Left and
// Right.
TEST_F(XkbKeyboardTest, NothingRepeatsWithoutFocusModifiersOrARate) {
  keyboard_.Press(KEY_LEFTSHIFT, start_);
  keyboard_.Repeat(start_ + 2s);
  keyboard_.Press(KEY_LEFT, start_);
  keyboard_.StopRepeat();  // the focus went away
  keyboard_.Repeat(start_ + 2s);
  keyboard_.SetRepeat(0, 600ms);
  keyboard_.Press(KEY_RIGHT, start_);
  keyboard_.Repeat(start_ + 2s);
  EXPECT_EQ(keyboard_.NextRepeat(), std::nullopt);
  EXPECT_EQ(Taken(), (std::vector<std::string>{"down 37 0", "down 39 0"}));
}

// Uses no fixture, so it also runs where the others are skipped. Escape before a keymap must be
// ignored quietly, while a broken keymap must throw.
TEST(XkbKeyboard, RefusesAKeymapThatDoesNotCompileAndIgnoresKeysBeforeOne) {
  WindowEventQueue queue;
  XkbKeyboard keyboard(queue);
  keyboard.Press(KEY_ESC, Clock::now());
  EXPECT_TRUE(queue.empty());
  EXPECT_THROW(keyboard.UseKeymap("xkb_keymap { nonsense"), core::PlatformError);
}

}  // namespace
}  // namespace platform
