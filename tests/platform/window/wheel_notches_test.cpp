/*
 * Checks that wheel axis values come out as whole notches with the sign turned round, and that
 * what is short of a notch counts towards later calls.
 */
#include "platform/window/wheel_notches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

struct WheelCase {
  const char* name;
  std::vector<double> axis_values;
  std::vector<int> notches;  // after each value
};

class Wheel : public testing::TestWithParam<WheelCase> {};

TEST_P(Wheel, GivesWholeNotchesAwayFromTheUser) {
  // One object serves the whole case because it carries the remainder: three times -4 gives one
  // notch and leaves -2, so two more reach -10 and give the next.
  WheelNotches wheel;
  std::vector<int> taken;
  for (const double value : GetParam().axis_values) {
    // wl_fixed_t has 8 fractional bits, so -10 goes in as -2560.
    taken.push_back(wheel.Take(static_cast<std::int32_t>(value * 256)));  // as wl_fixed_t
  }
  EXPECT_EQ(taken, GetParam().notches);
}

// A mouse wheel's notch is 10 on weston and most compositors; touchpads send fractions.
INSTANTIATE_TEST_SUITE_P(
    Turns, Wheel,
    testing::Values(WheelCase{"NotchUp", {-10}, {1}}, WheelCase{"NotchDown", {10}, {-1}},
                    WheelCase{"SeveralAtOnce", {-30, 20}, {3, -2}},
                    WheelCase{"FractionsAddUp", {-4, -4, -4, -4, -4}, {0, 0, 1, 0, 1}},
                    WheelCase{"BackAndForthCancels", {-6, 6, -6}, {0, 0, 0}},
                    WheelCase{"TurningBackKeepsTheRest", {7, 7, -7, -7}, {0, -1, 0, 1}}),
    [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
