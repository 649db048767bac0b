// `marionette-tool check`: what it finds in broken models, and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "model/model_writer.h"
#include "model_fixtures.h"
#include "program_run.h"
#include "run_tool.h"
#include "shell/character_check.h"
#include "temp_folder.h"

namespace marionette {
namespace {

using fixtures::MakeBone;
using fixtures::MakeTrack;

// Two bones drawing mesh 1, split meshes 1 and 2, animation 2 keyed.
ModelRecord UsableModel() {
  ModelRecord model;
  // Redim takes a lower bound and a number of elements, not an upper bound: (0, 3) gives meshes 0
  // to 2, and (2, 4) in a case below gives 2 to 5.
  model.Meshes.Redim(0, 3);
  for (auto& mesh : model.Meshes) {
    mesh.Vertices.Redim(0, 5);  // upper bound 4: vertices 0 to 3 drawn
    mesh.Indices.Redim(0, 4);   // upper bound 3: one triangle
    mesh.Indices[0] = 0;
    mesh.Indices[1] = 1;
    // Vertex 3 is the last one drawn, so the triangle sits right at the limit; a case below moves
    // this index to 4, which is in the list but not drawn.
    mesh.Indices[2] = 3;
  }
  model.Bones.Redim(1, 2);
  // Parent 0 means no bone above, so bone 1 is the root and bone 2 hangs from it.
  model.Bones[1] = MakeBone(0, {});
  model.Bones[2] = MakeBone(1, {0, -10, 0});
  model.Bones[1].MeshIndex = model.Bones[2].MeshIndex = 1;
  model.BoneCount = 2;
  fixtures::AddAnimation(model, 2, 20,
                         {MakeTrack({{1, {0, 0, 0}}, {10, {5, 0, 0}}}), MakeTrack({})});
  // Animations 1 and 3 get the same tracks and keys, so that a case can damage an animation the
  // demo does not play.
  model.Anims[1] = model.Anims[3] = model.Anims[2];
  return model;
}

// Shared by both suites below; CheckAccepts does not read the expected text.
struct BreakCase {
  const char* name;
  std::function<void(ModelRecord&)> damage;
  const char* expected;  // a piece of the problem's text
};

class CheckFinds : public ::testing::TestWithParam<BreakCase> {};

// Only the first problem is compared, so a case's damage must lead the list with the expected
// text. The undamaged model is checked beforehand to show that the problem comes from the damage.
TEST_P(CheckFinds, TheProblemAndWhereItIs) {
  ModelRecord model = UsableModel();
  ASSERT_EQ(FindProblems(model), std::vector<std::string>{});
  GetParam().damage(model);
  const auto problems = FindProblems(model);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find(GetParam().expected), std::string::npos) << problems[0];
}

// In frames_too_far_apart the keys lie at frames 1 and -32768, and 1 - (-32768) = 32769 exceeds
// the 16-bit maximum of 32767. In partial_triangle, Redim(0, 3) has upper bound 2, which counts as
// two indices.
INSTANTIATE_TEST_SUITE_P(
    Models, CheckFinds,
    ::testing::Values(
        BreakCase{"bone_missing", [](ModelRecord& m) { m.BoneCount = 3; }, "bone list (1 to 2) lacks"},
        BreakCase{"parent_no_bone", [](ModelRecord& m) { m.Bones[2].Parent = 5; }, "bone 2: parent 5"},
        BreakCase{"mesh_missing", [](ModelRecord& m) { m.Bones[2].MeshIndex = 9; }, "bone 2: mesh 9"},
        BreakCase{"no_vertex_zero", [](ModelRecord& m) { m.Meshes[1].Vertices.Redim(1, 5); },
                  "mesh 1: its hand-over to the device: index 0 outside 1 to 5"},
        BreakCase{"index_beyond_drawn_vertices",
                  [](ModelRecord& m) { m.Meshes[1].Indices[2] = 4; }, "names vertex 4"},
        BreakCase{"partial_triangle",
                  [](ModelRecord& m) { m.Meshes[1].Indices.Redim(0, 3); }, "not whole triangles"},
        BreakCase{"rotation_key_missing",
                  [](ModelRecord& m) { m.Anims[2].Tracks[1].RotKeys.Redim(1, 1); },
                  "animation 2, start, bone 1: index 2 outside 1 to 1"},
        BreakCase{"frames_too_far_apart",
                  [](ModelRecord& m) { m.Anims[2].Tracks[1].RotFrames[2] = -32768; },
                  "animation 2, 16 ms frames: frame 2, time 0 + 1.25, bone 1: 16-bit overflow: 32769"},
        BreakCase{"animation_2_missing",
                  [](ModelRecord& m) {
                    m.Anims[1] = m.Anims[2];
                    // The list now ends at 1, so number 2 lies outside its bounds.
                    m.Anims.Redim(1, 1);
                  },
                  "animation 2"},
        BreakCase{"split_mesh_missing",
                  [](ModelRecord& m) {
                    // Mesh 1 is kept aside and put back after the resize, since both bones draw
                    // it; only mesh 2 may be missing here.
                    const MeshRecord drawn = m.Meshes[1];
                    m.Meshes.Redim(0, 2);
                    m.Meshes[1] = drawn;
                  },
                  "mesh 2 (split in two halves) is missing"},
        BreakCase{"split_beyond_vertices", [](ModelRecord& m) { m.Meshes[2].Vertices.Redim(2, 4); },
                  "mesh 2: the split of its texture coordinates: index 1 outside 2 to 5"},
        BreakCase{"too_many_bones",
                  [](ModelRecord& m) {
                    // Every bone is a root, so the number of bones is at fault and not the number
                    // of parent links.
                    m.Bones.Redim(1, 21);
                    for (auto& b : m.Bones) b = MakeBone(0, {});
                    m.BoneCount = 21;
                    m.Anims[2].Tracks.Redim(1, 21);
                  },
                  "21 bones"},
        BreakCase{"too_many_lines",
                  [](ModelRecord& m) {
                    m.Bones.Redim(1, 16);
                    for (auto& b : m.Bones) b = MakeBone(1, {});
                    // Bone 1 was just made its own parent like the rest; as the root it leaves 16
                    // - 1 = 15 bones with a parent.
                    m.Bones[1].Parent = 0;
                    m.BoneCount = 16;
                    m.Anims[2].Tracks.Redim(1, 16);
                  },
                  "15 bones with a parent"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the program runs with, however odd, check accepts.
class CheckAccepts : public ::testing::TestWithParam<BreakCase> {};

// A check that is too strict fails the first expectation, one that is too lenient the second.
TEST_P(CheckAccepts, WhatTheProgramRunsWith) {
  ModelRecord model = UsableModel();
  GetParam().damage(model);
  EXPECT_EQ(FindProblems(model), std::vector<std::string>{});
  EXPECT_TRUE(testing::DemoRuns(model));
}

// In parent_numbered_above the two bones become each other's parent, as bone 2 already hangs from
// bone 1.
INSTANTIATE_TEST_SUITE_P(
    Models, CheckAccepts,
    ::testing::Values(
        BreakCase{"odd_split_mesh", [](ModelRecord& m) { m.Meshes[2].Vertices.Redim(0, 4); }, ""},
        BreakCase{"bone_without_track", [](ModelRecord& m) { m.Anims[2].Tracks.Redim(1, 1); }, ""},
        BreakCase{"unplayed_animation_broken",
                  [](ModelRecord& m) { m.Anims[1].Tracks[1].RotFrames[2] = -32768; }, ""},
        BreakCase{"parent_numbered_above", [](ModelRecord& m) { m.Bones[1].Parent = 2; }, ""},
        BreakCase{"keys_past_16_bits", [](ModelRecord& m) {
                    // The fresh track has no rotation keys, and its frame list runs from 32760 to
                    // 32769, past the largest 16-bit number.
                    m.Anims[2].Tracks[1] = Track{};
                    m.Anims[2].Tracks[1].RotFrames.Redim(32760, 10);
                  }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckCommand, ExitStatusTellsWhetherThereAreProblems) {
  const testing::TempFolder folder;  // its own: the shuffled run of this binary runs beside this one
  const auto good = folder / "good.ani";
  const auto bad = folder / "bad.ani";
  WriteModelFile(UsableModel(), good);
  auto bytes = SerializeModel(UsableModel());
  // Cutting the file in half makes it end in the middle of the model.
  bytes.resize(bytes.size() / 2);
  {
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before the tool reads them.
    std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(testing::RunTool(MARIONETTE_TOOL, {"check", good}).status, 0);
  const auto run = testing::RunTool(MARIONETTE_TOOL, {"check", bad});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("byte "), std::string::npos) << run.output;
  EXPECT_EQ(testing::RunTool(MARIONETTE_TOOL, {"info", good}).status, 0);
}

}  // namespace
}  // namespace marionette
