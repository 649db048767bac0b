// `marionette-tool export`: small fixture characters and our own, read back
// and held to the program at every sample, with the conventions checked on
// their own terms (mirror, facing, winding) and the validator's verdict.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "check_command.h"
#include "export_checks.h"
#include "export_fixtures.h"
#include "model/model_writer.h"

namespace marionette {
namespace {

using namespace testing;  // the export checks

// Keeps the status only; the tool's words are not reported when an export here fails.
int Export(const std::vector<std::string>& args) {
  return testing::RunTool(MARIONETTE_TOOL, args).status;
}

// make builds the model when the test runs, not when the table is registered.
struct FixtureCase {
  const char* name;
  std::function<ModelRecord()> make;
};

class ExportedFixture : public ::testing::TestWithParam<FixtureCase> {};

// The character goes from a built model to a file, through the tool to a .glb, and both ends are
// then compared. Parts are checked as drawn, joints as nodes and pictures as decodable, each by
// its own helper.
TEST_P(ExportedFixture, MovesAsTheProgramPlacesItAndValidates) {
  const TempFolder folder;
  const std::string file = folder / (std::string(GetParam().name) + ".ani");
  const std::string glb = folder / (std::string(GetParam().name) + ".glb");
  WriteModelFile(GetParam().make(), file);
  // A fixture the program itself could not run would prove nothing about the export, so the test
  // stops here on any problem.
  ASSERT_EQ(tool::FileProblems(file), std::vector<std::string>{});
  ASSERT_EQ(Export({"export", file, "--out", glb, "--dir", kBinDir}), 0);
  const tinygltf::Model gltf = testing::ReadGlb(glb);
  // BoxFigure makes animations 1 to 3 and tracks only the second, so the two without tracks must
  // be exported as well.
  ASSERT_EQ(gltf.animations.size(), 3u);
  ExpectPosesMatch(file, gltf, tool::gltf::kDefaultMetresPerUnit);
  ExpectPartsAsDrawn(gltf, tool::gltf::kDefaultMetresPerUnit);
  ExpectJointNodes(gltf);
  ExpectPicturesDecode(gltf, kBinDir);
  // The bone count is read from the shared Models slot, which this body never fills itself; keep
  // the loop after the calls above that take the file.
  for (const std::int16_t number : core::Numbers16(1, Models[kCharacterSlot].BoneCount)) {
    // A box is closed and convex with each triangle wound outward, so the share is exactly 1; one
    // flipped triangle would lower it.
    EXPECT_EQ(PartWinding(gltf, number).outward_share, 1.0) << "bone " << number;
  }
  ExpectValid(glb);
}

// Starts from a fresh BoxFigure each time, so one case's change cannot reach another.
ModelRecord Changed(std::int16_t bones, const std::function<void(ModelRecord&)>& change) {
  ModelRecord model = fixtures::BoxFigure(bones);
  change(model);
  return model;
}

INSTANTIATE_TEST_SUITE_P(
    Characters, ExportedFixture,
    ::testing::Values(
        FixtureCase{"one_bone", [] { return fixtures::BoxFigure(1); }},
        FixtureCase{"chain", [] { return fixtures::BoxFigure(4); }},
        FixtureCase{"parent_above_child",
                    [] {
                      return Changed(3, [](ModelRecord& m) {
                        // Bone 3 becomes the root, with 1 under it and 2 under 1. A single pass in
                        // number order would meet bone 1 before its parent is placed.
                        m.Bones[3].Parent = 0;
                        m.Bones[1].Parent = 3;
                        m.Bones[2].Parent = 1;
                      });
                    }},
        FixtureCase{"mesh_numbers_differ",
                    [] {
                      return Changed(3, [](ModelRecord& m) {
                        // The boxes' half widths are 2 plus the mesh number, so bone 1 now draws
                        // the box of half width 5 and bone 3 that of 3. Taking the bone number for
                        // the mesh number would show in the sizes.
                        m.Bones[1].MeshIndex = 3;
                        m.Bones[3].MeshIndex = 1;
                      });
                    }},
        FixtureCase{"shared_mesh",  // bone 2 has the head's picture, 1 and 3 the skin's
                    [] {
                      return Changed(3, [](ModelRecord& m) {
                        for (auto& bone : m.Bones) bone.MeshIndex = 1;
                      });
                    }},
        FixtureCase{"pivots_and_scales",
                    [] {
                      return Changed(3, [](ModelRecord& m) {
                        m.Bones[1].Pivot = {3, -5, 2};
                        m.Bones[2].Pivot = {-1, 4, 0.5f};
                        // Unequal scales on bone 2, doubled along x and halved along y, also reach
                        // bone 3, which is its child in BoxFigure's chain.
                        m.Bones[2].Transform._11 = 2;
                        m.Bones[2].Transform._22 = 0.5f;
                        m.Bones[3].Transform._33 = 1.5f;
                      });
                    }},
        FixtureCase{"three_axis_rotations",
                    [] {
                      return Changed(3, [](ModelRecord& m) {
                        // Turns about a single axis come out the same in any order; with all three
                        // set, a wrong order of rotation gives another pose.
                        m.Bones[1].BaseRot = {10, 20, 30};
                        m.Bones[2].BaseRot = {-15, 40, 5};
                        m.Anims[2].Tracks[2] = fixtures::MakeTrack(
                            {{1, {0, 0, 0}}, {2, {1, 2, 3}}, {9, {20, -35, 15}}, {17, {-10, 25, -30}}, {22, {0, 0, 0}}});
                      });
                    }},
        FixtureCase{"untextured_bones_past_12", [] { return fixtures::BoxFigure(14); }},
        FixtureCase{"indices_past_16_bits",  // the box's corners, unshared, land past vertex 65535
                    [] {
                      return Changed(1, [](ModelRecord& m) {
                        MeshRecord& mesh = m.Meshes[1];
                        // A copy, not a reference: mesh is resized on the next line, and the box's
                        // own vertices are needed afterwards to fill the start of the larger
                        // array.
                        const MeshRecord box = mesh;
                        // An upper bound of 70001 hands over that many vertices, more than 16-bit
                        // indices can number. The triangles still use corners 0 to 7 only.
                        mesh.Vertices.Redim(0, 70001);
                        for (std::int64_t v = 0; v <= box.Vertices.UpperBound(); ++v) mesh.Vertices[v] = box.Vertices[v];
                      });
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys of seconds are the clip names expected in the export; a clip with a name not listed
// makes at() throw and fails the test.
struct CharacterCase {
  const char* name;
  std::vector<std::string> step;          // the step option, if any
  std::map<std::string, double> seconds;  // each clip's length
};

class ExportedCharacter : public ::testing::TestWithParam<CharacterCase> {};

// Our own character, at the default step, the demo's at 60 Hz, and at one frame a step.
TEST_P(ExportedCharacter, MovesAsInTheDemoFacingPlusZUnmirroredOutward) {
  // Exported from where it lies, without --dir.
  const std::string file = kBinDir + "/" + kCharacterFile;
  const TempFolder folder;
  const std::string glb = folder / (std::string("heros-") + GetParam().name + ".glb");
  std::vector<std::string> args = {"export", file, "--out", glb};
  // An empty step adds nothing, which leaves the tool's default in force.
  args.insert(args.end(), GetParam().step.begin(), GetParam().step.end());
  ASSERT_EQ(Export(args), 0);
  const tinygltf::Model gltf = testing::ReadGlb(glb);
  const double height = ExpectPosesMatch(file, gltf, tool::gltf::kDefaultMetresPerUnit);
  EXPECT_NEAR(height, 1.8, 0.05);  // life-size
  // Together with the lookup by name below, the equal count catches a clip that is missing or
  // extra.
  ASSERT_EQ(gltf.animations.size(), GetParam().seconds.size());
  for (const tinygltf::Animation& animation : gltf.animations) {
    // The input accessor holds the keyframe times in seconds, so its maximum is the time of the
    // last key, the clip's length.
    const tinygltf::Accessor& times = gltf.accessors[static_cast<std::size_t>(animation.samplers[0].input)];
    EXPECT_NEAR(times.maxValues[0], GetParam().seconds.at(animation.name), 1e-6) << animation.name;
  }
  ExpectPartsAsDrawn(gltf, tool::gltf::kDefaultMetresPerUnit);
  ExpectJointNodes(gltf);
  ExpectPicturesDecode(gltf, kBinDir);
  EXPECT_EQ(gltf.images.size(), 3u);
  // Mirror: the left limbs are on the figure's left, +X.
  const std::vector<Mat4> worlds = testing::NodeWorlds(gltf, 0, 0);
  for (std::size_t node = 0; node < gltf.nodes.size(); ++node) {
    const std::string& name = gltf.nodes[node].name;
    // rfind from position 0 can only match at the start, so this is a prefix test.
    if (name.rfind("left ", 0) == 0) {
      // Element 12 of a column-major matrix is the x of its translation, here in metres. The
      // margin of 5 cm keeps a limb lying on the middle plane from passing.
      EXPECT_GT(worlds[node][12], 0.05) << name;
    }
    if (name.rfind("right ", 0) == 0) {
      EXPECT_LT(worlds[node][12], -0.05) << name;
    }
  }
  // Facing: the face half of the head (vertices 1 to u/2) is in front, +Z.
  const std::vector<float> head = testing::Elements<float>(
      gltf, PartPrimitive(gltf, PartNode(gltf, 2)).attributes.at("POSITION"));
  const ModelRecord& model = Models[kCharacterSlot];
  // The count the program hands to the drawing, not the size of the array, sets where the halves
  // divide.
  const auto drawn = static_cast<std::size_t>(HandOver(model.Meshes[model.Bones[2].MeshIndex]).vertex_count);
  // With 101 vertices drawn, half is 50: the face is 1 to 50 and the back 51 to 100. Vertex 0
  // belongs to neither sum.
  const std::size_t half = drawn / 2;
  double face_z = 0, back_z = 0;
  // Positions are packed x, y, z, so 3 * v + 2 is the z of vertex v.
  for (std::size_t v = 1; v <= half; ++v) face_z += head[3 * v + 2];
  for (std::size_t v = half + 1; v < drawn; ++v) back_z += head[3 * v + 2];
  EXPECT_GT(face_z / static_cast<double>(half), back_z / static_cast<double>(half) + 0.05);
  // Winding: every part encloses a positive volume, and its faces point out.
  for (const std::int16_t number : core::Numbers16(1, Models[kCharacterSlot].BoneCount)) {
    const Winding winding = PartWinding(gltf, number);
    EXPECT_GT(winding.volume, 0) << "bone " << number;
    // Modelled parts are not convex boxes, so a few triangles may count as inward, unlike in the
    // fixtures.
    EXPECT_GT(winding.outward_share, 0.95) << "bone " << number;
  }
  // The clip loops without a jump: its last sample is its first.
  for (std::size_t a = 0; a < gltf.animations.size(); ++a) {
    const std::size_t last = gltf.accessors[static_cast<std::size_t>(gltf.animations[a].samplers[0].input)].count - 1;
    const std::vector<Mat4> first_worlds = testing::NodeWorlds(gltf, a, 0);
    const std::vector<Mat4> last_worlds = testing::NodeWorlds(gltf, a, last);
    // Compared exactly, without a tolerance: the last key has to repeat the first key's values,
    // not merely come near them.
    EXPECT_EQ(first_worlds, last_worlds) << gltf.animations[a].name;
  }
  ExpectValid(glb);
}

// The demo at 60 Hz cycles in 75, 147 and 41 steps of 1/60 s.
INSTANTIATE_TEST_SUITE_P(
    Steps, ExportedCharacter,
    ::testing::Values(CharacterCase{"default", {}, {{"walk", 1.25}, {"idle", 2.45}, {"wave", 41 / 60.0}}},
                      CharacterCase{"one_frame", {"--step", "1"}, {{"walk", 1.28}, {"idle", 2.48}, {"wave", 0.72}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette
