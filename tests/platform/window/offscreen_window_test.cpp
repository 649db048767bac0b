/*
 * Runs OffscreenWindow through simulated frames and checks when scripted keys reach the handlers,
 * how the tick clock moves, and which picture is kept and passed to the callback. DoEvents hands
 * keys over and Present ends a frame: the first DoEvents after a Present still belongs to the
 * frame just shown, and the next one begins the new frame. The tick clock is read through a free
 * function and so is shared state: StartTickClock ties it to the window, StartRealTickClock
 * returns it to real time.
 */
#include "platform/window/offscreen_window.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "platform/window/tick_clock.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 2;

// Runs frames the way the program's loop does: a hand-over, a Present, a
// hand-over; records every event with the frame it arrived in.
class LoopRecorder {
 public:
  // The handlers capture this, so the recorder must stay at its address for as long as the window
  // can deliver events.
  explicit LoopRecorder(OffscreenWindow& window) : window_(window) {
    // Filled by position: key down, key up, key press.
    window.SetHandlers({
        [this](std::int16_t code, std::int16_t) { Log("down " + std::to_string(code)); },
        [this](std::int16_t code, std::int16_t) { Log("up " + std::to_string(code)); },
        [this](std::int16_t code) { Log("press " + std::to_string(code)); },
    });
  }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      // Counted before the hand-over, so the first frame is 1, as in the scripts.
      ++frame_;
      window_.DoEvents();
      window_.Present(picture_.data(), kWidth, kHeight, kWidth);
      // This hand-over must bring nothing new; an event arriving here would add an entry to the
      // log and break the expected list.
      window_.DoEvents();
    }
  }

  const std::vector<std::string>& Log() const { return log_; }

 private:
  void Log(const std::string& event) { log_.push_back(std::to_string(frame_) + ": " + event); }

  OffscreenWindow& window_;
  std::array<std::uint16_t, kWidth * kHeight> picture_{};
  int frame_ = 0;
  std::vector<std::string> log_;
};

// The expected entries read "frame: event code". A run may stop before the script does, as with
// "3:down" over 2 frames, and then nothing is logged.
struct DeliveryCase {
  const char* script;
  int frames;
  std::vector<std::string> expected;
};

void PrintTo(const DeliveryCase& test, std::ostream* out) {
  *out << '"' << test.script << "\" for " << test.frames << " frames";
}

class OffscreenDelivery : public testing::TestWithParam<DeliveryCase> {};

TEST_P(OffscreenDelivery, KeysArriveAtTheFirstHandOverOfTheirFrames) {
  OffscreenWindow window(ParseKeyScript(GetParam().script), 16, 1000, {});
  LoopRecorder loop(window);
  loop.RunFrames(GetParam().frames);
  EXPECT_EQ(loop.Log(), GetParam().expected);
}

// A press over frames a to b gives its down in a and its up in b + 1: "2-3:left" is down 37 in
// frame 2 and up 37 in frame 4. Escape also gives a key press, right after its down in the same
// hand-over; Space gives none.
INSTANTIATE_TEST_SUITE_P(
    Scripts, OffscreenDelivery,
    testing::Values(
        DeliveryCase{"", 3, {}},
        DeliveryCase{"1:space", 3, {"1: down 32", "2: up 32"}},
        DeliveryCase{"2-3:left", 5, {"2: down 37", "4: up 37"}},
        // ups before downs: Space is pressed in frame 1 and again in frame 2
        DeliveryCase{"1:space,2:space", 3, {"1: down 32", "2: up 32", "2: down 32", "3: up 32"}},
        DeliveryCase{"2:up,1-2:right", 3, {"1: down 39", "2: down 38", "3: up 38", "3: up 39"}},
        DeliveryCase{"1:escape", 1, {"1: down 27", "1: press 27"}},
        DeliveryCase{"3:down", 2, {}}));

TEST(OffscreenWindow, ExtraHandOversOfAFrameDeliverNothingMore) {
  OffscreenWindow window(ParseKeyScript("1:up,2:down"), 16, 1000, {});
  std::vector<std::int16_t> downs;
  // The release of Up also falls due in frame 2 and meets an empty handler, which the window has
  // to pass over.
  window.SetHandlers({[&](std::int16_t code, std::int16_t) { downs.push_back(code); }, {}, {}});
  const std::array<std::uint16_t, 1> pixel{};
  window.DoEvents();
  window.DoEvents();
  EXPECT_EQ(downs, (std::vector<std::int16_t>{VK_UP}));
  window.Present(pixel.data(), 1, 1, 1);
  window.DoEvents();  // after the flip: still frame 1
  EXPECT_EQ(downs, (std::vector<std::int16_t>{VK_UP}));
  // The second hand-over since the Present begins frame 2 and brings Down; the one after it adds
  // nothing.
  window.DoEvents();
  window.DoEvents();
  EXPECT_EQ(downs, (std::vector<std::int16_t>{VK_UP, VK_DOWN}));
}

TEST(OffscreenWindow, ClockReads1000AtEachStartAndAdvancesAtEachPresentOnly) {
  const std::array<std::uint16_t, 1> pixel{};
  // Each Present is worth 25 ms, so the clock goes 1000, 1025, 1050.
  OffscreenWindow window({}, 25, 1000, {});
  // The second run shows that StartTickClock goes back to 1000 instead of carrying on from 1050.
  for (int run = 0; run < 2; ++run) {
    window.StartTickClock();
    EXPECT_EQ(ReadTickClock(), 1000);
    window.DoEvents();
    EXPECT_EQ(ReadTickClock(), 1000);
    window.Present(pixel.data(), 1, 1, 1);
    EXPECT_EQ(ReadTickClock(), 1025);
    window.Present(pixel.data(), 1, 1, 1);
    window.DoEvents();
    EXPECT_EQ(ReadTickClock(), 1050);
  }
  StartRealTickClock();
  const std::int32_t real = ReadTickClock();
  EXPECT_LT(real, 1000);  // real, from now
  window.Present(pixel.data(), 1, 1, 1);
  // Longer than one millisecond, so that a clock counting milliseconds must have moved on.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GT(ReadTickClock(), real);  // it moves on by itself, and a Present leaves it real
}

TEST(OffscreenWindow, KeepsThePictureOfItsFrameAndCallsBackAfterIt) {
  std::vector<std::uint16_t> seen;
  std::int64_t presents_at_callback = 0;
  // The callback needs the window, which is still being constructed when the lambda is made. The
  // pointer is set before the first Present, so the callback never sees it null.
  OffscreenWindow* self = nullptr;
  OffscreenWindow window({}, 16, 2, [&](const Picture& picture) {
    seen = picture.pixels;
    presents_at_callback = self->PresentCount();
  });
  self = &window;
  // 2 x 2 pictures in rows of pitch 3; the padding column is not kept.
  const std::array<std::uint16_t, 6> first{1, 2, 99, 3, 4, 99};
  const std::array<std::uint16_t, 6> second{5, 6, 99, 7, 8, 99};
  window.Present(first.data(), 2, 2, 3);
  EXPECT_TRUE(seen.empty());
  window.Present(second.data(), 2, 2, 3);
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{5, 6, 7, 8}));
  // The Present that triggers the callback is already counted when the callback runs.
  EXPECT_EQ(presents_at_callback, 2);
  // A Present after the callback frame must neither replace the kept picture nor call back again.
  window.Present(first.data(), 2, 2, 3);
  EXPECT_EQ(window.KeptPicture().pixels, (std::vector<std::uint16_t>{5, 6, 7, 8}));
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{5, 6, 7, 8}));
}

// Present lets the exception through to its caller, so a callback can end a frame loop by
// throwing.
TEST(OffscreenWindow, AnExceptionFromTheCallbackLeavesPresent) {
  const std::array<std::uint16_t, 1> pixel{};
  OffscreenWindow window({}, 16, 1, [](const Picture&) { throw std::runtime_error("done"); });
  EXPECT_THROW(window.Present(pixel.data(), 1, 1, 1), std::runtime_error);
}

struct BadSetUp {
  std::int32_t frame_ms;
  std::int32_t callback_frame;
};

class OffscreenRejects : public testing::TestWithParam<BadSetUp> {};

TEST_P(OffscreenRejects, BadFrameTimeOrFrame) {
  EXPECT_THROW(OffscreenWindow({}, GetParam().frame_ms, GetParam().callback_frame, {}),
               core::PlatformError);
}

// The frame time of 16 is valid in the last two rows, so there the callback frame alone is
// refused: it has to be at least 1.
INSTANTIATE_TEST_SUITE_P(SetUps, OffscreenRejects,
                         testing::Values(BadSetUp{-1, 1}, BadSetUp{16, 0}, BadSetUp{16, -5}));

struct BadLayout {
  int width;
  int height;
  int pitch;
};

class PresentRejects : public testing::TestWithParam<BadLayout> {};

TEST_P(PresentRejects, NoPictureOrRowsShorterThanTheWidth) {
  const std::array<std::uint16_t, 4> pixels{};
  OffscreenWindow window({}, 16, 1000, {});
  EXPECT_THROW(window.Present(pixels.data(), GetParam().width, GetParam().height, GetParam().pitch),
               core::PlatformError);
  // A refused picture must not count as a presented frame.
  EXPECT_EQ(window.PresentCount(), 0);
}

// Pitch is counted in pixels, so 1 is too short for a width of 2. In the other rows the pitch is
// long enough, and the zero or negative size is what fails.
INSTANTIATE_TEST_SUITE_P(Layouts, PresentRejects,
                         testing::Values(BadLayout{2, 2, 1}, BadLayout{0, 2, 2},
                                         BadLayout{2, 0, 2}, BadLayout{-1, 2, 2}));

}  // namespace
}  // namespace platform
