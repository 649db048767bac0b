// `check` against the program's own path: a file check accepts must run as
// the demo runs it, and a file it refuses must make the program fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <unistd.h>

#include "model/load_model.h"
#include "model/model_writer.h"
#include "model_fixtures.h"
#include "program_run.h"
#include "shell/character_check.h"

namespace marionette {
namespace {

using fixtures::MakeBone;
using fixtures::MakeTrack;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The file at `path` loaded as the program loads it, into a record of its own.
ModelRecord Loaded(const std::string& path) {
  // Loading goes through the program's global state, so that is reset first. The record is
  // returned by value, and the next load into the same slot leaves the caller's copy alone.
  ResetProgramState();
  LoadModel(path, kCharacterSlot);
  return Models[kCharacterSlot];
}

// `model` written by the model writer, then loaded.
ModelRecord ThroughFile(const ModelRecord& model) {
  // The process number keeps test processes that run at the same time from overwriting each
  // other's file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("marionette-agreement-" + std::to_string(getpid()) + ".ani");
  WriteModelFile(model, path.string());
  ModelRecord loaded = Loaded(path.string());
  std::filesystem::remove(path);
  return loaded;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  // Gives a failure message something to show when check found nothing but the program failed.
  return text.empty() ? "no problems\n" : text;
}

// Two bones drawing mesh 1, split meshes 1 and 2 of four vertices, animation 2
// keyed on bone 1 over 30 frames.
ModelRecord Character() {
  ModelRecord model;
  // Redim takes the lower bound and the number of elements, so this makes meshes 0 to 2. Each has
  // vertex elements 0 to 4, of which 1 to 4 are the four vertices.
  model.Meshes.Redim(0, 3);
  for (auto& mesh : model.Meshes) {
    mesh.Vertices.Redim(0, 5);
    mesh.Indices.Redim(0, 4);
    mesh.Indices[1] = 1;
    mesh.Indices[2] = 2;
  }
  model.Bones.Redim(1, 2);
  model.Bones[1] = MakeBone(0, {0, 10, 0});
  model.Bones[2] = MakeBone(1, {0, -10, 0});
  // Both bones draw mesh 1 and none draws mesh 2, which matters for the faults put into mesh 2
  // below.
  model.Bones[1].MeshIndex = model.Bones[2].MeshIndex = 1;
  model.BoneCount = 2;
  fixtures::AddAnimation(model, 2, 30,
                         {MakeTrack({{1, {0, 0, 0}}, {10, {20, 0, 0}}, {20, {0, 5, 0}}}),
                          MakeTrack({})});
  return model;
}

// A way to damage a model in place. The name becomes part of the test's name, where gtest takes
// only letters, digits and underscores, hence "5_0_min" for the frames 5, 0 and -32768.
struct Fault {
  const char* name;
  std::function<void(ModelRecord&)> make;
};

class KnownFault : public ::testing::TestWithParam<Fault> {};

TEST_P(KnownFault, CheckReportsItAndTheProgramFails) {
  ModelRecord model = Character();
  ASSERT_TRUE(FindProblems(model).empty());
  ASSERT_TRUE(testing::DemoRuns(model));
  GetParam().make(model);
  const ModelRecord loaded = ThroughFile(model);
  EXPECT_FALSE(FindProblems(loaded).empty());
  EXPECT_FALSE(testing::DemoRuns(loaded));
}

// Replaces the frames 1, 10 and 20 of bone 1's three keys. Nothing here keeps them rising, so a
// case can make them run backwards.
void SetKeyFrames(ModelRecord& m, std::int16_t a, std::int16_t b, std::int16_t c) {
  auto& frames = m.Anims[2].Tracks[1].RotFrames;
  frames[1] = a;
  frames[2] = b;
  frames[3] = c;
}

// RotKeys[2] is the key at frame 10. The lambda captures the value by copy because it runs after
// this function has returned.
Fault InRotationKey(const char* name, float value) {
  return {name, [value](ModelRecord& m) { m.Anims[2].Tracks[1].RotKeys[2].x = value; }};
}
// Both bones: a sum of two values of 3e38 is beyond the float range.
Fault InBaseRotations(const char* name, float value) {
  return {name, [value](ModelRecord& m) { m.Bones[1].BaseRot.z = m.Bones[2].BaseRot.z = value; }};
}
Fault InOffsets(const char* name, float value) {
  return {name, [value](ModelRecord& m) { m.Bones[1].Offset.y = m.Bones[2].Offset.y = value; }};
}
// Vertex 3 is one of the four real ones. A bad tu in mesh 2 must be reported and make the program
// fail too, although no bone draws that mesh.
Fault InTu(const char* name, std::int16_t mesh, float value) {
  return {name, [mesh, value](ModelRecord& m) { m.Meshes[mesh].Vertices[3].tu = value; }};
}

INSTANTIATE_TEST_SUITE_P(
    Faults, KnownFault,
    ::testing::Values(
        Fault{"key_frames_5_0_min", [](ModelRecord& m) { SetKeyFrames(m, 5, 0, -32768); }},
        InRotationKey("rotation_key_nan", kNaN), InRotationKey("rotation_key_infinity", kInfinity),
        Fault{"rotation_keys_3e38",
              [](ModelRecord& m) {
                // Each value alone is a finite float, but they lie 6e38 apart, beyond the float
                // limit of about 3.4e38.
                m.Anims[2].Tracks[1].RotKeys[2].x = 3e38f;
                m.Anims[2].Tracks[1].RotKeys[3].x = -3e38f;
              }},
        InBaseRotations("base_rotation_nan", kNaN), InBaseRotations("base_rotation_infinity", kInfinity),
        InBaseRotations("base_rotation_3e38", 3e38f), InOffsets("offset_nan", kNaN),
        InOffsets("offset_infinity", -kInfinity), InOffsets("offset_3e38", 3e38f),
        InTu("mesh_1_tu_nan", 1, kNaN), InTu("mesh_1_tu_infinity", 1, kInfinity),
        InTu("mesh_2_tu_nan", 2, kNaN), InTu("mesh_2_tu_infinity", 2, -kInfinity)),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckAgreement, OurOwnCharacterPassesAndRuns) {
  const ModelRecord heros = Loaded(std::string(MARIONETTE_BIN_DIR) + "/" + kCharacterFile);
  EXPECT_EQ(FindProblems(heros), std::vector<std::string>{});
  EXPECT_TRUE(testing::DemoRuns(heros));
}

// The pose vectors were made for `pose`, not for the demo: only the walk has
// meshes the demo can draw. Check and the program agree on every one.
TEST(CheckAgreement, OnThePoseVectors) {
  int passed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MARIONETTE_VECTORS_DIR)) {
    if (entry.path().extension() != ".ani") continue;
    ModelRecord model;
    try {
      model = Loaded(entry.path().string());
    } catch (const core::FileError&) {
      continue;
    }
    const auto problems = FindProblems(model);
    EXPECT_EQ(problems.empty(), testing::DemoRuns(model)) << entry.path() << "\n" << Joined(problems);
    passed += problems.empty();
    if (entry.path().filename() == "0100-walk.ani") {
      EXPECT_EQ(problems, std::vector<std::string>{});
    }
  }
  EXPECT_GE(passed, 1);
}

// Small models from a seeded generator, most of their values ordinary and a
// few hostile: extreme key frames, floats that are not finite or near the
// float range, parents and mesh numbers that are no bone or mesh, lists with
// odd bounds or too short, counts beyond the lists.
class ModelGenerator {
 public:
  // The seed fixes the whole model, since the values come from this one engine in order. Adding or
  // removing a draw changes what follows it, so a seed then stands for another model.
  explicit ModelGenerator(unsigned seed) : random_(seed) {}

  ModelRecord Make() {
    ModelRecord model;
    const int meshes = Between(3, 5);
    model.Meshes.Redim(Rarely() ? 1 : 0, static_cast<std::size_t>(meshes));
    for (auto& mesh : model.Meshes) MakeMesh(mesh);
    const int bones = Between(0, 4);
    // The odd count can be -1 or one more than the bones there are, while the list itself keeps
    // its length.
    model.BoneCount = static_cast<std::int16_t>(Rarely() ? Between(-1, bones + 1) : bones);
    model.Bones.Redim(Rarely() ? Between(0, 2) : 1, static_cast<std::size_t>(bones));
    std::int16_t number = 1;
    // Inside the class this name means the member below, which hides the one from fixtures; that
    // is why the member calls fixtures::MakeBone in full.
    for (auto& bone : model.Bones) MakeBone(bone, number++, bones, meshes);
    // With lower bound 1 and two or three elements there is an animation 2, the number Character()
    // uses; with lower bound 3 there is none.
    model.Anims.Redim(Rarely() ? 3 : 1, static_cast<std::size_t>(Between(2, 3)));
    for (auto& animation : model.Anims) MakeAnimation(animation, bones);
    return model;
  }

 private:
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // True once in 30 draws on average.
  bool Rarely() { return Between(0, 29) == 0; }

  float Value(float ordinary_range) {
    // The finite values are here for what arithmetic makes of them: 3e38 overflows when doubled,
    // and 1e20 when squared. Between(0, 6) below must match the length of this list.
    static constexpr float kHostile[] = {kNaN, kInfinity, -kInfinity, 3e38f, -3e38f, 1e38f, 1e20f};
    if (Rarely()) return kHostile[Between(0, 6)];
    return std::uniform_real_distribution<float>(-ordinary_range, ordinary_range)(random_);
  }
  D3DVECTOR Vector(float range) { return {Value(range), Value(range), Value(range)}; }

  std::int16_t Frame(int last_frame) {
    static constexpr std::int16_t kExtreme[] = {-32768, 32767, -1, 0};
    if (Rarely()) return kExtreme[Between(0, 3)];
    // For a last frame of 30 this gives 1 to 31, one past the end. A last frame can be as low as
    // -2, and max keeps the range from turning upside down, which the distribution does not allow.
    return static_cast<std::int16_t>(Between(1, std::max(1, last_frame + 1)));
  }

  void MakeMesh(MeshRecord& mesh) {
    const int vertices = Rarely() ? 0 : Between(1, 6);
    mesh.Vertices.Redim(Rarely() ? Between(1, 2) : 0, static_cast<std::size_t>(vertices));
    for (auto& v : mesh.Vertices) {
      v.x = Value(20);
      v.y = Value(20);
      v.z = Value(20);
      v.tu = Value(1);
      v.tv = Value(1);
    }
    // The ordinary lengths are 1, 4 and 7: the unused element 0 and then none, one or two
    // triangles. The odd ones can end inside a triangle.
    const int indices = Rarely() ? Between(0, 5) : 3 * Between(0, 2) + 1;
    mesh.Indices.Redim(Rarely() ? 1 : 0, static_cast<std::size_t>(indices));
    for (auto& index : mesh.Indices) {
      // Indices count from 0 while the vertices start at element 1, so 5 elements hold 4 vertices
      // and the highest ordinary index is 3. max covers lists of no or one element.
      index = static_cast<std::int16_t>(Rarely() ? Between(-1, vertices + 1) : Between(0, std::max(0, vertices - 2)));
    }
  }

  void MakeBone(SkeletonBone& bone, std::int16_t number, int bones, int meshes) {
    // An ordinary parent has a lower number than its bone, or is 0 for a root, so the chain of
    // parents ends. The odd draw can name the bone itself, a later one or none that exists.
    bone = fixtures::MakeBone(static_cast<std::int16_t>(Rarely() ? Between(-1, bones + 1) : Between(0, number - 1)),
                              Vector(15), Vector(45));
    bone.Pivot = Vector(5);
    bone.Transform._11 = Value(2);
    bone.Transform._22 = Value(2);
    bone.Transform._33 = Value(2);
    bone.MeshIndex = static_cast<std::int16_t>(Rarely() ? Between(-1, meshes + 1) : Between(0, meshes - 1));
  }

  void MakeAnimation(Animation& animation, int bones) {
    animation.LastFrame = static_cast<std::int16_t>(Rarely() ? Between(-2, 1) : Between(2, 40));
    animation.Tracks.Redim(1, static_cast<std::size_t>(Rarely() ? Between(0, bones) : bones));
    for (auto& track : animation.Tracks) {
      const int keys = Between(0, 4);
      const std::int64_t lower = Rarely() ? Between(0, 2) : 1;
      track.RotFrames.Redim(lower, static_cast<std::size_t>(keys));
      // Frames and keys normally share their bounds. Here the key list may start elsewhere or be
      // shorter than the frame list.
      track.RotKeys.Redim(Rarely() ? Between(0, 2) : lower,
                          static_cast<std::size_t>(Rarely() ? Between(0, keys) : keys));
      std::int16_t frame = 1;
      for (auto& f : track.RotFrames) {
        f = Rarely() ? Frame(animation.LastFrame) : frame;
        // Frames start at 1 and rise by 0 to 12, so neighbours can be equal. An odd frame replaces
        // its own entry only, and the run goes on from the ordinary value.
        frame = static_cast<std::int16_t>(frame + Between(0, 12));
      }
      for (auto& key : track.RotKeys) key = Vector(90);
    }
  }

  std::mt19937 random_;
};

// The demo refuses before its first frame exactly the models its run at
// 16 ms frames fails on, with one of check's lines; those that fail only at
// 1000 ms frames it runs.
TEST(CheckAgreement, OnGeneratedModels) {
  int accepted = 0, refused = 0, run_by_the_demo = 0;
  for (unsigned seed = 1; seed <= 1000; ++seed) {
    const ModelRecord model = ThroughFile(ModelGenerator(seed).Make());
    const auto problems = FindProblems(model);
    const bool runs = testing::DemoRuns(model);
    EXPECT_EQ(problems.empty(), runs) << "seed " << seed << "\n" << Joined(problems);
    (runs ? accepted : refused) += 1;
    const auto stopping = StoppingProblem(model);
    EXPECT_EQ(!stopping, testing::DemoRunSucceeds(model, kRunFrameMs)) << "seed " << seed;
    if (stopping) {
      EXPECT_NE(std::find(problems.begin(), problems.end(), *stopping), problems.end()) << "seed " << seed;
    }
    run_by_the_demo += !stopping && !runs;
  }
  // Both verdicts are common enough for the comparison to mean something.
  EXPECT_GE(accepted, 200);
  EXPECT_GE(refused, 200);
  EXPECT_GE(run_by_the_demo, 1) << "no model fails at 1000 ms frames alone";
}

}  // namespace
}  // namespace marionette
