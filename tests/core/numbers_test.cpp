/*
 * Collects what Numbers16 yields into a vector and compares it, covering ordinary, single and
 * empty ranges and both ends of the 16-bit type.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::int16_t> Listed(std::int16_t first, std::int16_t last) {
  std::vector<std::int16_t> numbers;
  for (const std::int16_t number : core::Numbers16(first, last)) numbers.push_back(number);
  return numbers;
}

TEST(Numbers16, GivesEveryNumberFromTheFirstToTheLast) {
  EXPECT_EQ(Listed(1, 3), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(Listed(-2, 0), (std::vector<std::int16_t>{-2, -1, 0}));
  EXPECT_EQ(Listed(5, 5), (std::vector<std::int16_t>{5}));
  EXPECT_TRUE(Listed(1, 0).empty());
  // A last number below the first gives nothing, even at the smallest value, where computing last
  // - first in 16 bits would overflow.
  EXPECT_TRUE(Listed(1, -32768).empty());
}

// A 16-bit counter compared with `<= 32767` never ends: this one does.
TEST(Numbers16, EndsAtTheLargestAndStartsAtTheSmallestNumber) {
  const auto up = Listed(1, 32767);
  ASSERT_EQ(up.size(), 32767u);
  EXPECT_EQ(up.back(), 32767);
  // The full range has 65536 numbers, one more than a 16-bit count can hold.
  const auto all = Listed(-32768, 32767);
  ASSERT_EQ(all.size(), 65536u);
  EXPECT_EQ(all.front(), -32768);
  EXPECT_EQ(all.back(), 32767);
}

}  // namespace
