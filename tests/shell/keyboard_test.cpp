#include "shell/keyboard.h"

#include <gtest/gtest.h>

#include "graphics/display_objects.h"
#include "shell/shutdown.h"

namespace marionette {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKeyFlags(); }
  std::vector<bool> Flags() { return {LeftKey, RightKey, UpKey, DownKey, SpaceKey}; }
};

TEST_F(KeyboardTest, EachKeySetsAndClearsItsOwnFlag) {
  const std::vector<std::pair<std::int16_t, std::size_t>> keys{
      {VK_LEFT, 0}, {VK_RIGHT, 1}, {VK_UP, 2}, {VK_DOWN, 3}, {VK_SPACE, 4}};
  for (const auto& [code, flag] : keys) {
    KeyDown(code, 0);
    std::vector<bool> expected(5, false);
    expected[flag] = true;
    EXPECT_EQ(Flags(), expected) << code;
    KeyDown(code, 1);  // auto-repeat, with a modifier held
    EXPECT_EQ(Flags(), expected) << code;
    KeyUp(code, 0);
    EXPECT_EQ(Flags(), std::vector<bool>(5, false)) << code;
  }
}

// Run with no flag set and with every other flag held, so that neither a flag
// set by mistake nor one cleared by mistake goes unseen.
TEST_F(KeyboardTest, OtherKeysAndUnseenKeyUpsChangeNothing) {
  for (const bool held : {false, true}) {
    LeftKey = RightKey = DownKey = SpaceKey = held;
    UpKey = false;
    const std::vector<bool> before = Flags();
    KeyDown(65, 0);
    KeyDown(VK_ESCAPE, 0);
    KeyUp(65, 0);
    KeyUp(VK_UP, 0);
    KeyPress(32);
    EXPECT_EQ(Flags(), before) << (held ? "others held" : "none held");
  }
}

TEST_F(KeyboardTest, EscapeCharacterEndsTheProgramWithStatusZero) {
  Dx = std::make_shared<DirectX7>();
  try {
    KeyPress(VK_ESCAPE);
    FAIL() << "returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(Dx, nullptr);  // released on the way out
}

}  // namespace
}  // namespace marionette
