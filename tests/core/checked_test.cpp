/*
 * Pins the checked 16-bit and float conversions at their limits: the last value that fits comes
 * back unchanged and the first one beyond it throws.
 */
#include "core/checked.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Checked16, RaisesOverflowOutsideTheRange) {
  EXPECT_EQ(core::ToInt16(32767), 32767);
  EXPECT_EQ(core::ToInt16(-32768), -32768);
  EXPECT_THROW(core::ToInt16(32768), core::Overflow);
  EXPECT_THROW(core::ToInt16(-32769), core::Overflow);
  EXPECT_THROW(core::Add16(32767, 1), core::Overflow);
  EXPECT_THROW(core::Sub16(-32768, 1), core::Overflow);
  // Both operands fit, but the difference, 40000, does not.
  EXPECT_THROW(core::Sub16(20000, -20000), core::Overflow);
  EXPECT_THROW(core::Abs16(-32768), core::Overflow);
  EXPECT_EQ(core::Abs16(-32767), 32767);
}

TEST(CheckedFloat, NarrowsOrRaisesFloatingPoint) {
  EXPECT_EQ(core::ToFloat(0.1), 0.1f);
  // This double is exactly the lowest finite float, so it must still pass.
  EXPECT_EQ(core::ToFloat(-3.4028234663852886e38), -std::numeric_limits<float>::max());
  EXPECT_THROW(core::ToFloat(3.5e38), core::FloatingPoint);
  EXPECT_THROW(core::ToFloat(std::numeric_limits<double>::quiet_NaN()), core::FloatingPoint);
  EXPECT_THROW(core::ToFloat(std::numeric_limits<double>::infinity()), core::FloatingPoint);
}

}  // namespace
