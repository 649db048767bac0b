/*
 * Checks that SplitTexCoords changes tu in place, halving it in the lower part of a vertex list
 * and halving it and adding 0.5 in the upper part. Each case fills mesh 1 of Models[1], runs the
 * split and compares the whole list. The last test covers missing meshes, missing vertices and a
 * count past the end.
 */
#include "model/split_tex_coords.h"

#include <gtest/gtest.h>

#include "model/model_records.h"

namespace marionette {
namespace {

struct SplitCase {
  const char* name;
  std::vector<float> tu;  // elements 0, 1, ...
  std::optional<double> count;
  std::vector<float> expected;
};

class SplitTexCoordsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTexCoordsTest, FoldsOntoTheHalves) {
  const SplitCase& c = GetParam();
  Models[1] = ModelRecord{};
  Models[1].Meshes.Redim(1, 2);
  auto& vertices = Models[1].Meshes[1].Vertices;
  vertices.Redim(0, c.tu.size());
  for (std::size_t i = 0; i < c.tu.size(); ++i) vertices[i].tu = c.tu[i];
  SplitTexCoords(1, 1, c.count);
  std::vector<float> after;
  for (const auto& v : vertices) after.push_back(v.tu);
  EXPECT_EQ(after, c.expected);
}

// Element 0 is never changed. Without a count the parts meet at half the upper bound: 8 / 2 = 4
// puts elements 1 to 4 in the lower part, and 7 / 2 = 3.5 puts 1 to 3 there and 4 to 7 in the
// upper. A count of 0 leaves the lower part empty, so element 1 goes from 0 to 0.5.
INSTANTIATE_TEST_SUITE_P(
    Meshes, SplitTexCoordsTest,
    ::testing::Values(
        SplitCase{"ones", {0, 1, 1, 1, 1, 1, 1, 1, 1}, {}, {0, .5, .5, .5, .5, 1, 1, 1, 1}},
        SplitCase{"zeros", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {0, 0, 0, 0, 0, .5, .5, .5, .5}},
        SplitCase{"count_zero", {1, 0, 1}, 0.0, {1, .5, 1}},
        SplitCase{"single_element", {0.25f}, {}, {0.25f}},
        SplitCase{"odd_upper_bound", {0, 1, 1, 1, 1, 1, 1, 0}, {}, {0, .5, .5, .5, 1, 1, 1, .5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitTexCoords, MissingMeshOrVerticesAreIndexOutOfRange) {
  Models[1] = ModelRecord{};
  Models[1].Meshes.Redim(1, 2);
  EXPECT_THROW(SplitTexCoords(1, 3), core::IndexOutOfRange);
  EXPECT_THROW(SplitTexCoords(1, 1), core::IndexOutOfRange);  // no vertices
  EXPECT_THROW(SplitTexCoords(2, 1), core::IndexOutOfRange);
  Models[1].Meshes[1].Vertices.Redim(0, 3);
  Models[1].Meshes[1].Vertices[1].tu = 1;
  // The vertices end at element 2, so a count of 5 runs past them.
  EXPECT_THROW(SplitTexCoords(1, 1, 5), core::IndexOutOfRange);
  EXPECT_EQ(Models[1].Meshes[1].Vertices[1].tu, 0.5f);  // changed before the failure
}

}  // namespace
}  // namespace marionette
