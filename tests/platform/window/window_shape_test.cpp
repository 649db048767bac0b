#include "platform/window/window_shape.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

struct FitCase {
  int width, height;          // asked for
  int bound_width, bound_height;
  bool exact;
  int fitted_width, fitted_height;
};

class FirstSize : public testing::TestWithParam<FitCase> {};

TEST_P(FirstSize, FitsTheUsableAreaKeepingItsAspect) {
  const FitCase& fit = GetParam();
  const WindowSize size = FirstSizeWithin(
      WindowShape{.full_screen = false, .width = fit.width, .height = fit.height, .exact_size = fit.exact},
      fit.bound_width, fit.bound_height);
  EXPECT_EQ((std::vector{size.width, size.height}), (std::vector{fit.fitted_width, fit.fitted_height}));
}

INSTANTIATE_TEST_SUITE_P(
    Areas, FirstSize,
    testing::Values(FitCase{1280, 720, 1920, 1050, false, 1280, 720},  // room enough
                    FitCase{1280, 720, 1280, 690, false, 1226, 690},   // a panel on a 720-line screen
                    FitCase{1280, 720, 800, 418, false, 743, 418},     // scale 2 on 1600x900
                    FitCase{1280, 720, 1024, 0, false, 1024, 576},     // one side bounded
                    FitCase{1280, 720, 0, 0, false, 1280, 720},        // no bounds known
                    FitCase{800, 800, 1280, 690, false, 690, 690},     // its own aspect
                    FitCase{1280, 720, 800, 418, true, 1280, 720},     // the user's size
                    FitCase{4096, 1, 100, 100, false, 100, 1}));       // never below a pixel

}  // namespace
}  // namespace platform
