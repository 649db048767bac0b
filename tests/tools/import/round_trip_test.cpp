// import and export as each other's inverse: our character exported and
// imported again plays as before, and a glTF fixture imported and exported
// again moves as the fixture does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <map>

#include "gltf_fixture.h"
#include "gltf_read_back.h"
#include "imported_poses.h"
#include "render/character_transforms.h"
#include "render/draw_character.h"
#include "run_tool.h"
#include "temp_folder.h"

namespace marionette::testing {
namespace {

constexpr double kTolerance = 2e-3;  // of the figure's height

// Returns void because ASSERT_EQ needs that. A failure leaves this helper and marks the test as
// failed, but the calling test runs on.
void RunOk(const std::vector<std::string>& args) {
  const ToolRun run = RunTool(MARIONETTE_TOOL, args);
  ASSERT_EQ(run.status, 0) << run.errors;
}

using Points = std::vector<glm::dvec3>;

double Nearest(const glm::dvec3& p, const Points& points) {
  // Stays infinite when there are no points to measure to, so a part that lost its vertices fails
  // any tolerance.
  double nearest = std::numeric_limits<double>::infinity();
  for (const glm::dvec3& q : points) nearest = std::min(nearest, glm::length(p - q));
  return nearest;
}

// The larger of the farthest point of each set from the other.
double Apart(const Points& a, const Points& b) {
  // Both directions are needed: with a at 0 and b at 0 and 5, a lies 0 from b, but b lies 5 from
  // a. Order and repeats of points make no difference, so the import may number vertices anew. Two
  // empty sets are 0 apart.
  double apart = 0;
  for (const glm::dvec3& p : a) apart = std::max(apart, Nearest(p, b));
  for (const glm::dvec3& p : b) apart = std::max(apart, Nearest(p, a));
  return apart;
}

// At each whole frame of the steady loop, per bone: its joint and its drawn
// vertices, placed by the program (world units).
struct Pose {
  // Both lists run in bone order from index 0, so bone 1 is entry 0.
  std::vector<glm::dvec3> joints;
  std::vector<Points> vertices;
};

std::map<int, Pose> SteadyPoses(const std::string& file, std::int16_t anim) {
  std::map<int, Pose> poses;
  PlaySteadyLoop(file, anim, [&](int frame) {
    // The loop below appends to this pose, so it relies on a frame being reported once in a loop;
    // a second report would double its bones.
    Pose& pose = poses[frame];
    const ModelRecord& model = Models[kCharacterSlot];
    for (std::int16_t bone = 1; bone <= model.BoneCount; ++bone) {
      const PoseEntry& entry = PlayStates[kCharacterSlot].Pose[bone];
      // Two matrices because the two kinds of point start from different places: vertices are
      // given relative to their bone, joints already within the skeleton. The zero position and
      // angle keep the figure at the origin, so two files can be compared directly.
      const D3DMATRIX world = BoneWorldMatrix(model.Bones[bone], entry, D3DVECTOR{}, 0);
      const D3DMATRIX joints = SkeletonWorldMatrix(D3DVECTOR{}, 0);
      auto place = [](const glm::dvec3& p, const D3DMATRIX& m) {
        glm::dvec3 out;
        // Row vector times matrix, with the translation in row 4. At counts from 1 and glm from 0,
        // hence c - 1.
        for (int c = 1; c <= 3; ++c) out[c - 1] = p.x * m.At(1, c) + p.y * m.At(2, c) + p.z * m.At(3, c) + m.At(4, c);
        return out;
      };
      pose.joints.push_back(place({entry.Pos.x, entry.Pos.y, entry.Pos.z}, joints));
      Points& points = pose.vertices.emplace_back();
      const MeshRecord& mesh = model.Meshes[model.Bones[bone].MeshIndex];
      // Goes through the indices, so vertices no triangle uses are left out and shared ones come
      // in several times. The last condition leaves the list empty for a mesh that has no
      // triangles.
      for (std::int64_t i = mesh.Indices.LowerBound(); i <= mesh.Indices.UpperBound() && mesh.Indices.UpperBound() > 0; ++i) {
        const D3DLVERTEX& v = mesh.Vertices[mesh.Indices[i]];
        points.push_back(place({v.x, v.y, v.z}, world));
      }
    }
  });
  return poses;
}

double Height(const Pose& pose) {
  // Starts from the far ends so that the first vertex sets both; the pose needs at least one drawn
  // vertex for the difference to be a height.
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (const Points& points : pose.vertices) {
    for (const glm::dvec3& p : points) low = std::min(low, p.y), high = std::max(high, p.y);
  }
  return high - low;
}

TEST(RoundTrip, ImportAfterExportGivesBackOurCharactersPoses) {
  const TempFolder folder;
  const std::string ours = std::string(MARIONETTE_BIN_DIR) + "/heros.ani";
  // One sample a frame, as the import samples: 25 a second.
  RunOk({"export", ours, "--out", folder / "ours.glb", "--step", "1"});
  // Given no options, the import has to keep the three animations under their old numbers, as they
  // are compared number by number below.
  RunOk({"import", folder / "ours.glb", "--out", folder / "back"});
  for (std::int16_t anim = 1; anim <= 3; ++anim) {
    const std::map<int, Pose> before = SteadyPoses(ours, anim), after = SteadyPoses(folder / "back/heros.ani", anim);
    ASSERT_FALSE(before.empty());
    // The map is sorted, so this is the height at the lowest frame number; it serves as the
    // measure for the whole animation.
    const double height = Height(before.begin()->second);
    double worst = 0;
    for (const auto& [frame, pose] : before) {
      ASSERT_EQ(after.count(frame), 1u) << "frame " << frame;
      const Pose& back = after.at(frame);
      ASSERT_EQ(back.joints.size(), pose.joints.size());
      for (std::size_t bone = 0; bone < pose.joints.size(); ++bone) {
        // Bones are paired by position, so the round trip must keep their order; within a bone the
        // vertices are compared as clouds.
        worst = std::max({worst, glm::length(back.joints[bone] - pose.joints[bone]),
                          Apart(back.vertices[bone], pose.vertices[bone])});
      }
    }
    // A share of the height: a figure 2 units tall may be off by less than 0.004 at its worst
    // point.
    EXPECT_LT(worst / height, kTolerance) << "animation " << anim;
  }
}

// Per bone, the colour the device shades each triangle with: its first vertex's.
std::vector<std::vector<D3DCOLOR>> TriangleColours(const std::string& file) {
  ResetProgramState();
  PlayStates[kCharacterSlot] = LoadModel(file, kCharacterSlot);
  const ModelRecord& model = Models[kCharacterSlot];
  std::vector<std::vector<D3DCOLOR>> colours;
  for (std::int16_t bone = 1; bone <= model.BoneCount; ++bone) {
    // Reads the vertices and indices as they are handed over for drawing, not as the mesh stores
    // them.
    const MeshHandOver drawn = HandOver(model.Meshes[model.Bones[bone].MeshIndex]);
    std::vector<D3DCOLOR>& part = colours.emplace_back();
    for (std::int32_t t = 0; t + 2 < drawn.index_count; t += 3) part.push_back(drawn.vertices[drawn.indices[t]].color);
  }
  return colours;
}

// The export writes each colour byte as its linear value and the import
// encodes it back: every byte comes back as it was, none darkened.
TEST(RoundTrip, ImportAfterExportKeepsEveryPartsColours) {
  const TempFolder folder;
  const std::string ours = std::string(MARIONETTE_BIN_DIR) + "/heros.ani";
  RunOk({"export", ours, "--out", folder / "ours.glb"});
  RunOk({"import", folder / "ours.glb", "--out", folder / "back"});
  const std::vector<std::vector<D3DCOLOR>> before = TriangleColours(ours), after = TriangleColours(folder / "back/heros.ani");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t bone = 0; bone < before.size(); ++bone) {
    // Triangles are compared by number, so their count and order within a bone have to survive as
    // well. ASSERT keeps the loop below from reading past the shorter list.
    ASSERT_EQ(after[bone].size(), before[bone].size()) << "bone " << bone + 1;
    for (std::size_t t = 0; t < before[bone].size(); ++t) {
      EXPECT_EQ(after[bone][t], before[bone][t]) << "bone " << bone + 1 << " triangle " << t;
    }
  }
}

// A turning chain, its keys at whole frames.
GltfFixture Chain() {
  GltfFixture f;
  const int base = f.Node("base", -1, {0, 1, 0});
  f.Box(base, "base", {0, 0, 0}, {0.2, 0.1, 0.2});
  const int arm = f.Node("arm", base, {0, 0.1, 0});
  f.Box(arm, "arm", {0, 0.2, 0}, {0.05, 0.2, 0.05});
  const int hand = f.Node("hand", arm, {0, 0.4, 0});
  f.Box(hand, "hand", {0, 0.1, 0}, {0.04, 0.1, 0.04});
  const int swing = f.Animation("swing");
  std::vector<glm::dquat> arm_keys, hand_keys;
  // 21 keys for 20 steps: key 20 is at a phase of 2 pi, the same pose as key 0, so the loop closes
  // without a jump.
  for (int k = 0; k < 21; ++k) {
    const double phase = 2 * M_PI * k / 20;
    arm_keys.push_back(glm::angleAxis(0.8 * std::sin(phase), glm::normalize(glm::dvec3(0.3, 0, 1))));
    // A phase of 1 radian ahead and another axis keep the hand's motion unlike the arm's, so keys
    // given to the wrong part would show.
    hand_keys.push_back(glm::angleAxis(1.0 * std::sin(phase + 1), glm::dvec3(1, 0, 0)));
  }
  f.Rotations(swing, arm, arm_keys);
  f.Rotations(swing, hand, hand_keys);
  return f;
}

TEST(RoundTrip, ExportAfterImportKeepsAFixturesPoses) {
  GltfFixture fixture = Chain();
  const TempFolder folder;
  fixture.Write(folder / "chain.glb");
  RunOk({"import", folder / "chain.glb", "--out", folder / "imported"});
  // Number 2 is where the import puts the played animation, here the fixture's only one.
  RunOk({"export", folder / "imported/heros.ani", "--out", folder / "again.glb", "--anim", "2", "--step", "1"});
  const tinygltf::Model again = ReadGlb(folder / "again.glb");
  ASSERT_EQ(again.animations.size(), 1u);
  // The figure was lifted onto the ground; the export keeps that lift.
  double lowest = std::numeric_limits<double>::max(), lowest_again = lowest;
  std::vector<Points> clouds, clouds_again;
  for (int frame = 0; frame < fixture.Frames(0); ++frame) {
    Points& cloud = clouds.emplace_back();
    for (const std::string& part : fixture.Parts()) {
      // The lowest point is taken over all frames and parts, as is the one of the exported file
      // below, so that their difference is a single lift.
      for (const glm::dvec3& p : fixture.PartVertices(0, frame, part)) cloud.push_back(p), lowest = std::min(lowest, p.y);
    }
    // The export samples once a frame from the loop's start: key k is frame k.
    const std::vector<Mat4> worlds = NodeWorlds(again, 0, static_cast<std::size_t>(frame));
    Points& cloud_again = clouds_again.emplace_back();
    for (std::size_t node = 0; node < again.nodes.size(); ++node) {
      // A node without a mesh has -1 here and draws nothing.
      if (again.nodes[node].mesh < 0) continue;
      const tinygltf::Primitive& primitive = again.meshes[static_cast<std::size_t>(again.nodes[node].mesh)].primitives[0];
      const std::vector<float> positions = Elements<float>(again, primitive.attributes.at("POSITION"));
      for (std::size_t v = 0; v + 2 < positions.size(); v += 3) {
        const Vec3 p = Apply(worlds[node], {positions[v], positions[v + 1], positions[v + 2]});
        cloud_again.emplace_back(p[0], p[1], p[2]), lowest_again = std::min(lowest_again, p[1]);
      }
    }
  }
  double worst = 0;
  for (std::size_t frame = 0; frame < clouds.size(); ++frame) {
    // One shift for the whole animation: with lowest points at 0.9 and 0, each exported point
    // rises by 0.9. Shifting frame by frame would hide a figure that bobs up and down wrongly.
    // Nothing is scaled, so the size must come back by itself.
    for (glm::dvec3& p : clouds_again[frame]) p.y += lowest - lowest_again;
    worst = std::max(worst, Apart(clouds[frame], clouds_again[frame]));
  }
  EXPECT_LT(worst / FixtureHeight(fixture), kTolerance);
}

}  // namespace
}  // namespace marionette::testing
