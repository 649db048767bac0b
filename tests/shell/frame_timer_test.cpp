#include "shell/frame_timer.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "platform/window/tick_clock.h"

namespace marionette {
namespace {

// Frames on the virtual clock, from a fresh timer as at the start of a run.
class FrameTimerTest : public ::testing::Test {
 protected:
  FrameTimerTest() { ResetFrameTimer(); }

  void Frame(std::int32_t ms) {
    platform::AdvanceVirtualTickClock(ms);
    FrameTimer();
  }
};

TEST_F(FrameTimerTest, MeasuresFramesAndCountsWholeFramesPerSecond) {
  platform::UseVirtualTickClock(1000);
  FrameTimer();
  EXPECT_EQ(FrameDelta, 50);  // no tick stored yet
  EXPECT_EQ(LastTick, 1000);
  Frame(16);  // first update: 2 frames over the 1016 ms since the clock's start
  EXPECT_EQ(FrameDelta, 16);
  EXPECT_EQ(FPS, 1);
  for (int frame = 0; frame < 29; ++frame) Frame(34);
  EXPECT_EQ(FPS, 1);  // 986 ms since the update: not yet
  Frame(34);          // 30 frames in 1020 ms
  EXPECT_EQ(FPS, 29);
  Frame(1500);  // a frame longer than a second updates at its own end
  EXPECT_EQ(FrameDelta, 1500);
  EXPECT_EQ(FPS, 0);
}

TEST_F(FrameTimerTest, AStandingClockOverflowsTheFrameCount) {
  platform::UseVirtualTickClock(5000);
  FrameTimer();  // updates the rate and resets the count
  EXPECT_THROW(
      for (int frame = 0; frame < 40000; ++frame) FrameTimer(), core::Overflow);
}

}  // namespace
}  // namespace marionette
