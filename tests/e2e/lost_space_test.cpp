// Space presses that the frame loop never sees: the key flag is read once per
// frame, after the second hand-over of window messages, so a key-down whose
// key-up is handed over before that is lost. A key script cannot place events
// inside a frame, so this runs the program in this process, in a window that
// hands over chosen key events at chosen hand-overs, and records the render
// mode each picture is drawn in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "render/render_settings.h"
#include "shell/keyboard.h"
#include "shell/main_program.h"
#include "shell/shutdown.h"
#include "shot.h"

namespace marionette::e2e {
namespace {

enum class HandOver { BeforeFlip, AfterFlip };

struct SpaceEvent {
  int frame;
  HandOver hand_over;
  bool down;
};

class HandOverWindow final : public platform::Window {
 public:
  HandOverWindow(std::vector<SpaceEvent> events, int last_frame, std::vector<int>& modes)
      : events_(std::move(events)), last_frame_(last_frame), modes_(modes) {}

  void Present(const std::uint16_t*, int, int, int) override {
    ++presents_;
    flipped_ = true;
    modes_.push_back(RenderMode);
    if (presents_ == last_frame_) ShutDown();
  }

 private:
  void TakeEvents(bool) override {
    const HandOver hand_over = flipped_ ? HandOver::AfterFlip : HandOver::BeforeFlip;
    const int frame = flipped_ ? presents_ : presents_ + 1;
    flipped_ = false;
    for (const SpaceEvent& event : events_) {
      if (event.frame == frame && event.hand_over == hand_over) {
        Events().emplace_back(std::in_place_type<platform::KeyEvent>, platform::KeyEvent{event.down, VK_SPACE});
      }
    }
  }

  std::vector<SpaceEvent> events_;
  int last_frame_;
  std::vector<int>& modes_;
  int presents_ = 0;
  bool flipped_ = false;
};

using LostSpaceTest = ShotTest;

TEST_F(LostSpaceTest, APressReleasedBeforeTheKeysAreAppliedIsLost) {
  const std::vector<SpaceEvent> events{
      // down and up in one hand-over
      {1, HandOver::BeforeFlip, true},
      {1, HandOver::BeforeFlip, false},
      // down before the scene, up after the flip: still before the keys are applied
      {2, HandOver::BeforeFlip, true},
      {2, HandOver::AfterFlip, false},
      // down after the flip, up in the next frame: seen
      {3, HandOver::AfterFlip, true},
      {4, HandOver::BeforeFlip, false},
  };
  std::vector<int> modes;
  const int status = RunProgram(std::make_unique<HandOverWindow>(events, 5, modes), ProgramFiles());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(modes, (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_FALSE(SpaceKey);
}

}  // namespace
}  // namespace marionette::e2e
