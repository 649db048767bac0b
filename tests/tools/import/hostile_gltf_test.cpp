// marionette-tool import on glTF files that say what cannot be: each is
// refused with exit 1 and one line naming the file and the fault in words,
// before anything is read outside a buffer or memory runs away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "gltf_fixture.h"
#include "run_tool.h"
#include "temp_folder.h"

namespace marionette::testing {
namespace {

// A box that turns: node 0 "box", its positions accessor 0, indices 1,
// animation 0 turning it with times accessor 2.
GltfFixture TurningBox() {
  GltfFixture f;
  // The call order is part of the fixture: the cases below reach node 0, accessor 0 and sampler 0
  // by number, so another node or mesh added ahead of the box would have them spoil the wrong
  // thing.
  const int box = f.Node("box", -1, {0, 1, 0});
  f.Box(box, "box", {0, 0, 0}, glm::dvec3(0.1));
  const auto turn = [](double degrees) { return glm::angleAxis(glm::radians(degrees), glm::dvec3(0, 0, 1)); };
  f.Rotations(f.Animation("turn"), box, {turn(0), turn(20), turn(40)});
  return f;
}

tinygltf::Accessor& Positions(tinygltf::Model& model) { return model.accessors[0]; }
// Finds the times through the sampler's input rather than by a fixed number, so the sampler must
// still be sound when this is called.
tinygltf::Accessor& Times(tinygltf::Model& model) {
  return model.accessors[model.animations[0].samplers[0].input];
}

// The bytes of an accessor's first component, in the file's one buffer.
unsigned char* FirstValue(tinygltf::Model& model, const tinygltf::Accessor& accessor) {
  // Indexes without checking, so a case must call this before it spoils the accessor's buffer
  // view. The pointer holds only until the buffer's data is resized.
  const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
  return model.buffers[0].data.data() + view.byteOffset + accessor.byteOffset;
}

// One fault: spoil breaks an otherwise sound TurningBox in place, and says is a part of the
// message that must come out. The name ends up in the test's name, where gtest takes only letters,
// digits and underscores and no duplicates.
struct Hostile {
  const char* name;
  std::function<void(tinygltf::Model&)> spoil;
  std::string says;
};

class ImportOfHostileGltf : public ::testing::TestWithParam<Hostile> {};

// A fresh figure is built for each case, so one fault never carries over to the next and the
// message can be pinned to the one thing spoiled.
TEST_P(ImportOfHostileGltf, IsRefusedInOneLineNamingTheFileAndTheFault) {
  GltfFixture fixture = TurningBox();
  GetParam().spoil(fixture.Model());
  const TempFolder folder;
  fixture.Write(folder / "figure.glb");
  const ToolRun run = RunTool(MARIONETTE_TOOL, {"import", folder / "figure.glb", "--out", folder / "out"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  // Found at 0, not merely found: nothing may be printed ahead of the tool's name and the path.
  EXPECT_EQ(run.errors.find("marionette-tool: " + (folder / "figure.glb") + ": "), 0u) << run.errors;
  EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(folder / "out/heros.ani"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ImportOfHostileGltf,
    ::testing::Values(
        Hostile{"huge_count_without_data",
                [](tinygltf::Model& m) {
                  // -1 means the accessor has no buffer view, which glTF allows and reads as
                  // zeros. There is then no buffer whose size could expose the count, so the
                  // element limit alone has to stop 2^40 elements.
                  Positions(m).bufferView = -1;
                  Positions(m).count = std::size_t{1} << 40;
                },
                "accessor 0 holds 1099511627776 elements; the import takes at most 655340"},
        // (count - 1) x 12 wraps to 0: the reach must not be worked out in a sum that can.
        Hostile{"count_whose_reach_wraps",
                [](tinygltf::Model& m) { Positions(m).count = (std::size_t{1} << 62) + 1; },
                "accessor 0 holds 4611686018427387905 elements"},
        Hostile{"missing_buffer_view",
                [](tinygltf::Model& m) { Positions(m).bufferView = 99; },
                "accessor 0 names buffer view 99, which does not exist"},
        Hostile{"positions_of_two_numbers",
                [](tinygltf::Model& m) { Positions(m).type = TINYGLTF_TYPE_VEC2; },
                "accessor 0 holds elements of another type than the import reads there"},
        Hostile{"scene_node_that_hangs_from_another",
                [](tinygltf::Model& m) {
                  m.nodes.emplace_back().name = "holder";
                  m.nodes.back().children = {0};
                  m.scenes[0].nodes = {0, 1};
                },
                "the scene's node 0 is no root of the node tree"},
        Hostile{"node_of_two_parents",
                [](tinygltf::Model& m) {
                  m.nodes.emplace_back().name = "left";
                  m.nodes.emplace_back().name = "right";
                  m.nodes[1].children = {0};
                  m.nodes[2].children = {0};
                  // Lists the two parents only: with node 0 left in the list, the file would also
                  // have the fault of the case above.
                  m.scenes[0].nodes = {1, 2};
                },
                "node \"box\": is a child of both node \"left\" and node \"right\"; the node tree is not a tree"},
        Hostile{"node_of_its_own", [](tinygltf::Model& m) { m.nodes[0].children = {0}; },
                "node \"box\": is its own child; the node tree is not a tree"},
        Hostile{"child_that_does_not_exist", [](tinygltf::Model& m) { m.nodes[0].children = {5}; },
                "node \"box\": its child 5 does not exist"},
        Hostile{"missing_mesh", [](tinygltf::Model& m) { m.nodes[0].mesh = 7; }, "node \"box\": its mesh 7 does not exist"},
        Hostile{"channel_of_a_missing_node",
                [](tinygltf::Model& m) { m.animations[0].channels[0].target_node = 42; },
                "animation \"turn\": a channel moves node 42, which does not exist"},
        Hostile{"channel_of_a_missing_sampler",
                [](tinygltf::Model& m) { m.animations[0].channels[0].sampler = 3; },
                "animation \"turn\": a channel names sampler 3, which does not exist"},
        Hostile{"nan_position",
                [](tinygltf::Model& m) {
                  const float nan = std::numeric_limits<float>::quiet_NaN();
                  std::memcpy(FirstValue(m, Positions(m)), &nan, sizeof nan);
                },
                "accessor 0 holds a number that is not finite (element 0)"},
        Hostile{"times_that_go_back",
                [](tinygltf::Model& m) {
                  const float late = 1;
                  // Four bytes on is the second key time. Set to 1 second it lies after the third,
                  // provided that one stays below 1.
                  std::memcpy(FirstValue(m, Times(m)) + 4, &late, sizeof late);
                },
                "animation \"turn\": a sampler's key times do not increase"},
        Hostile{"zero_quaternion_key",
                [](tinygltf::Model& m) {
                  const tinygltf::Accessor& keys = m.accessors[m.animations[0].samplers[0].output];
                  // One key is four floats, 16 bytes. With all four at 0 the quaternion has length
                  // 0 and cannot be normalised to a rotation.
                  std::memset(FirstValue(m, keys), 0, 16);
                },
                "a rotation key is no turn"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette::testing
