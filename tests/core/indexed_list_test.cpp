/*
 * Exercises a list whose first index is chosen by the caller, given as lower bound and element
 * count, and checks that access outside those bounds throws instead of reaching memory.
 */
#include "core/indexed_list.h"

#include <gtest/gtest.h>

namespace {

using core::IndexedList;
using core::IndexOutOfRange;

TEST(IndexedList, KeepsItsOwnLowerBound) {
  IndexedList<int> list(1, 12);
  EXPECT_EQ(list.LowerBound(), 1);
  EXPECT_EQ(list.UpperBound(), 12);
  list[1] = 7;
  list[12] = 9;
  EXPECT_EQ(list[1], 7);
  EXPECT_EQ(list[12], 9);
  EXPECT_THROW(list[0], IndexOutOfRange);
  EXPECT_THROW(list[13], IndexOutOfRange);
}

TEST(IndexedList, NegativeLowerBound) {
  // Two elements from -3 are -3 and -2, so -1 is already outside.
  IndexedList<int> list(-3, 2);
  EXPECT_EQ(list.UpperBound(), -2);
  EXPECT_NO_THROW(list[-3]);
  EXPECT_THROW(list[-4], IndexOutOfRange);
  EXPECT_THROW(list[-1], IndexOutOfRange);
}

TEST(IndexedList, EmptyListRefusesEveryAccessAndItsBounds) {
  IndexedList<int> list;
  EXPECT_TRUE(list.Empty());
  EXPECT_THROW(list[0], IndexOutOfRange);
  EXPECT_THROW(list.UpperBound(), IndexOutOfRange);
  EXPECT_THROW(list.LowerBound(), IndexOutOfRange);
  EXPECT_THROW(list.Range(0, 0), IndexOutOfRange);
}

TEST(IndexedList, RedimDropsOldElementsAndZeroesNewOnes) {
  IndexedList<int> list(0, 3);
  list[2] = 5;
  // The list now covers 2 and 3. Index 2 existed before with the value 5, so reading 0 shows that
  // nothing is carried over.
  list.Redim(2, 2);
  EXPECT_EQ(list.LowerBound(), 2);
  EXPECT_EQ(list[2], 0);
  EXPECT_EQ(list[3], 0);
  EXPECT_THROW(list[1], IndexOutOfRange);
  list.Erase();
  EXPECT_THROW(list[2], IndexOutOfRange);
}

TEST(IndexedList, RangeHandsOverElementsWithinTheList) {
  // Holds 5 to 7: two elements from 6 just fit, three do not, and an empty range at 7 is allowed.
  IndexedList<int> list(5, 3);
  list[6] = 4;
  EXPECT_EQ(list.Range(6, 2)[0], 4);
  EXPECT_NO_THROW(list.Range(7, 0));
  EXPECT_THROW(list.Range(6, 3), IndexOutOfRange);
  EXPECT_THROW(list.Range(4, 1), IndexOutOfRange);
  EXPECT_THROW(list.Range(5, -1), IndexOutOfRange);
}

}  // namespace
