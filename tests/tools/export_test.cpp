// `marionette-tool export`: the .glb read back and held to the program's own
// pose and placement at every sample, the conventions (mirror, facing,
// winding), the pictures, the validator's verdict, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <tuple>

#include "anim/update_animation.h"
#include "check_command.h"
#include "core/numbers.h"
#include "export_command.h"
#include "export_fixtures.h"
#include "gltf_joints.h"
#include "gltf_read_back.h"
#include "model/load_model.h"
#include "model/model_writer.h"
#include "model/split_tex_coords.h"
#include "model/start_animation.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/png_read.h"
#include "render/character_transforms.h"
#include "render/draw_character.h"
#include "run_tool.h"
#include "shell/scene.h"
#include "shell/start_run.h"

namespace marionette {
namespace {

using testing::Mat4;
using testing::Vec3;

const std::string kBinDir = MARIONETTE_BIN_DIR;
constexpr D3DVECTOR kOrigin{0, 0, 0};

std::string TempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("marionette-export-" + name)).string();
}

Vec3 Transformed(const D3DMATRIX& m, const D3DVECTOR& v) {
  D3DVECTOR p;
  p.x = static_cast<float>(double{v.x} * m._11 + double{v.y} * m._21 + double{v.z} * m._31 + m._41);
  p.y = static_cast<float>(double{v.x} * m._12 + double{v.y} * m._22 + double{v.z} * m._32 + m._42);
  p.z = static_cast<float>(double{v.x} * m._13 + double{v.y} * m._23 + double{v.z} * m._33 + m._43);
  return tool::gltf::ToGltf(p, 1);
}

Vec3 Scaled(Vec3 p, double metres) {
  for (double& value : p) value *= metres;
  return p;
}

// The glTF node of bone `number`'s mesh: its joint node's child with a mesh.
int PartNode(const tinygltf::Model& gltf, std::int16_t number) {
  for (const int child : gltf.nodes[static_cast<std::size_t>(number - 1)].children) {
    if (gltf.nodes[static_cast<std::size_t>(child)].mesh >= 0) return child;
  }
  return -1;
}

const tinygltf::Primitive& PartPrimitive(const tinygltf::Model& gltf, int node) {
  return gltf.meshes[static_cast<std::size_t>(gltf.nodes[static_cast<std::size_t>(node)].mesh)].primitives[0];
}

// Joint positions, then every part's drawn vertices, in glTF's axes and
// metres: as the program places them, and as a viewer places the export.
struct Points {
  std::vector<Vec3> program, gltf;
};

Points PosedPoints(const tinygltf::Model& gltf, const std::vector<Mat4>& worlds, double metres) {
  const ModelRecord& model = Models[kCharacterSlot];
  const auto& pose = PlayStates[kCharacterSlot].Pose;
  const double world_metres = tool::gltf::MetresPerWorldUnit(metres);
  Points points;
  const D3DMATRIX skeleton = SkeletonWorldMatrix(kOrigin, 0);
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    points.program.push_back(Scaled(Transformed(skeleton, pose[number].Pos), world_metres));
    const Mat4& joint = worlds[static_cast<std::size_t>(number - 1)];
    points.gltf.push_back({joint[12], joint[13], joint[14]});
  }
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const SkeletonBone& bone = model.Bones[number];
    const MeshHandOver drawn = HandOver(model.Meshes[bone.MeshIndex]);
    const int node = PartNode(gltf, number);
    const std::vector<float> positions = testing::Elements<float>(gltf, PartPrimitive(gltf, node).attributes.at("POSITION"));
    const D3DMATRIX world = BoneWorldMatrix(bone, pose[number], kOrigin, 0);
    for (std::int32_t v = 0; v < drawn.vertex_count; ++v) {
      const D3DLVERTEX& vertex = drawn.vertices[v];
      points.program.push_back(Scaled(Transformed(world, {vertex.x, vertex.y, vertex.z}), world_metres));
      const auto at = static_cast<std::size_t>(3 * v);
      points.gltf.push_back(testing::Apply(worlds[static_cast<std::size_t>(node)],
                                           {positions[at], positions[at + 1], positions[at + 2]}));
    }
  }
  return points;
}

double Height(const std::vector<Vec3>& points) {
  const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                               [](const Vec3& a, const Vec3& b) { return a[1] < b[1]; });
  return (*high)[1] - (*low)[1];
}

// Runs the program on `file` as the export says it sampled each animation
// and compares every sample; returns the figure's height in metres.
double ExpectPosesMatch(const std::string& file, const tinygltf::Model& gltf, double metres) {
  double height = 0;
  for (std::size_t a = 0; a < gltf.animations.size(); ++a) {
    const tinygltf::Value& extras = gltf.animations[a].extras;
    const auto anim = static_cast<std::int16_t>(extras.Get("marionette_animation").GetNumberAsInt());
    const auto step = static_cast<float>(extras.Get("marionette_step").GetNumberAsDouble());
    const int first_step = extras.Get("marionette_first_step").GetNumberAsInt();
    ResetProgramState();
    PlayStates[kCharacterSlot] = LoadModel(file, kCharacterSlot);
    for (const std::int16_t mesh : kSplitMeshes) SplitTexCoords(kCharacterSlot, mesh);
    StartAnimation(kCharacterSlot, kCharacterSlot, anim, 0);
    for (int call = 1; call < first_step; ++call) UpdateAnimation(kCharacterSlot, kCharacterSlot, step);
    const std::size_t keys = gltf.accessors[static_cast<std::size_t>(gltf.animations[a].samplers[0].input)].count;
    for (std::size_t key = 0; key < keys; ++key) {
      UpdateAnimation(kCharacterSlot, kCharacterSlot, step);
      const Points points = PosedPoints(gltf, testing::NodeWorlds(gltf, a, key), metres);
      if (height == 0) height = Height(points.program);
      double worst = 0;
      std::size_t worst_point = 0;
      for (std::size_t p = 0; p < points.program.size(); ++p) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
          const double off = std::abs(points.gltf[p][axis] - points.program[p][axis]);
          if (off > worst) std::tie(worst, worst_point) = std::make_pair(off, p);
        }
      }
      EXPECT_LE(worst, 1e-4 * height) << "animation " << anim << ", sample " << key << ", point " << worst_point;
      if (worst > 1e-4 * height) return height;
    }
  }
  return height;
}

// The glTF triangles of bone `number`'s part in world space at the first
// sample of animation 0: the share of those whose normal (v1 - v0) x
// (v2 - v0) points away from the part's centre, and the part's signed volume.
struct Winding {
  double outward_share = 0;
  double volume = 0;
};

Winding PartWinding(const tinygltf::Model& gltf, std::int16_t number) {
  const int node = PartNode(gltf, number);
  const tinygltf::Primitive& primitive = PartPrimitive(gltf, node);
  const std::vector<float> positions = testing::Elements<float>(gltf, primitive.attributes.at("POSITION"));
  const std::vector<std::uint16_t> indices = testing::Elements<std::uint16_t>(gltf, primitive.indices);
  const Mat4 world = testing::NodeWorlds(gltf, 0, 0)[static_cast<std::size_t>(node)];
  const auto corner = [&](std::uint16_t i) {
    return testing::Apply(world, {positions[3u * i], positions[3u * i + 1], positions[3u * i + 2]});
  };
  Vec3 centre{};
  for (const std::uint16_t i : indices) {
    for (std::size_t k = 0; k < 3; ++k) centre[k] += corner(i)[k] / static_cast<double>(indices.size());
  }
  Winding winding;
  int faces = 0, outward = 0;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vec3 a = corner(indices[t]), b = corner(indices[t + 1]), c = corner(indices[t + 2]);
    const Vec3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const Vec3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    winding.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6;
    if (area < 1e-12) continue;
    ++faces;
    const Vec3 away{(a[0] + b[0] + c[0]) / 3 - centre[0], (a[1] + b[1] + c[1]) / 3 - centre[1],
                    (a[2] + b[2] + c[2]) / 3 - centre[2]};
    if (n[0] * away[0] + n[1] * away[1] + n[2] * away[2] > 0) ++outward;
  }
  winding.outward_share = faces == 0 ? 0 : static_cast<double>(outward) / faces;
  return winding;
}

// Each part's texture coordinates and colours as drawn (after the split),
// its triangles those the drawing hands over with two corners swapped.
void ExpectPartsAsDrawn(const tinygltf::Model& gltf) {
  const ModelRecord& model = Models[kCharacterSlot];
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const MeshHandOver drawn = HandOver(model.Meshes[model.Bones[number].MeshIndex]);
    const tinygltf::Primitive& primitive = PartPrimitive(gltf, PartNode(gltf, number));
    const auto tex = testing::Elements<float>(gltf, primitive.attributes.at("TEXCOORD_0"));
    const auto colours = testing::Elements<std::uint8_t>(gltf, primitive.attributes.at("COLOR_0"));
    const auto indices = testing::Elements<std::uint16_t>(gltf, primitive.indices);
    ASSERT_EQ(tex.size(), 2u * static_cast<std::size_t>(drawn.vertex_count));
    for (std::int32_t v = 0; v < drawn.vertex_count; ++v) {
      const auto at = static_cast<std::size_t>(v);
      EXPECT_EQ(tex[2 * at], drawn.vertices[v].tu) << "bone " << number << ", vertex " << v;
      EXPECT_EQ(tex[2 * at + 1], drawn.vertices[v].tv);
      EXPECT_EQ(colours[4 * at] << 16 | colours[4 * at + 1] << 8 | colours[4 * at + 2] |
                    std::uint32_t{colours[4 * at + 3]} << 24,
                drawn.vertices[v].color);
    }
    ASSERT_EQ(indices.size(), static_cast<std::size_t>(drawn.index_count));
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const std::size_t triangle = i / 3 * 3;
      EXPECT_EQ(indices[i], drawn.indices[triangle + tool::gltf::kCornerOrder[i % 3]]);
    }
  }
}

// Each embedded picture decodes to the picture file of that name in `dir`.
void ExpectPicturesDecode(const tinygltf::Model& gltf, const std::string& dir) {
  for (const tinygltf::Image& image : gltf.images) {
    EXPECT_EQ(image.mimeType, "image/png");
    const platform::Bitmap decoded = platform::DecodePng(image.name, testing::ViewBytes(gltf, image.bufferView));
    const auto source = platform::LoadPicture(dir + "/" + image.name);
    ASSERT_EQ(decoded.width, source->Handle->width) << image.name;
    ASSERT_EQ(decoded.height, source->Handle->height);
    EXPECT_TRUE(std::equal(decoded.pixels.begin(), decoded.pixels.end(), source->Handle->pixels.begin(),
                           [](platform::Rgba8 a, platform::Rgba8 b) {
                             return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
                           }))
        << image.name;
  }
}

// Node bone - 1 is bone `bone`'s joint, named by its label.
void ExpectJointNodes(const tinygltf::Model& gltf) {
  const ModelRecord& model = Models[kCharacterSlot];
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const tinygltf::Node& joint = gltf.nodes[static_cast<std::size_t>(number - 1)];
    EXPECT_EQ(joint.extras.Get("marionette_bone").GetNumberAsInt(), number);
    EXPECT_EQ(joint.name, model.Bones[number].Label);
    const std::int16_t parent = model.Bones[number].Parent;
    const auto& above = parent == 0 ? gltf.scenes[0].nodes : gltf.nodes[static_cast<std::size_t>(parent - 1)].children;
    EXPECT_NE(std::find(above.begin(), above.end(), number - 1), above.end()) << "bone " << number;
  }
}

// The Khronos validator's report; passes when it has no error and no warning.
void ExpectValid(const std::string& glb) {
  const auto run = testing::RunTool(MARIONETTE_NODE, {MARIONETTE_GLTF_VALIDATOR, glb});
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  std::printf("%s", run.output.c_str());
}

int Export(const std::vector<std::string>& args) {
  return testing::RunTool(MARIONETTE_TOOL, args).status;
}

struct FixtureCase {
  const char* name;
  std::function<ModelRecord()> make;
};

class ExportedFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ExportedFixture, MovesAsTheProgramPlacesItAndValidates) {
  const std::string file = TempFile(std::string(GetParam().name) + ".ani");
  const std::string glb = TempFile(std::string(GetParam().name) + ".glb");
  WriteModelFile(GetParam().make(), file);
  ASSERT_EQ(tool::FileProblems(file), std::vector<std::string>{});
  ASSERT_EQ(Export({"export", file, "--out", glb, "--dir", kBinDir}), 0);
  const tinygltf::Model gltf = testing::ReadGlb(glb);
  ASSERT_EQ(gltf.animations.size(), 3u);
  ExpectPosesMatch(file, gltf, tool::kDefaultMetresPerUnit);
  ExpectPartsAsDrawn(gltf);
  ExpectJointNodes(gltf);
  ExpectPicturesDecode(gltf, kBinDir);
  for (const std::int16_t number : core::Numbers16(1, Models[kCharacterSlot].BoneCount)) {
    EXPECT_EQ(PartWinding(gltf, number).outward_share, 1.0) << "bone " << number;
  }
  ExpectValid(glb);
}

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
                        m.Bones[3].Parent = 0;
                        m.Bones[1].Parent = 3;
                        m.Bones[2].Parent = 1;
                      });
                    }},
        FixtureCase{"mesh_numbers_differ",
                    [] {
                      return Changed(3, [](ModelRecord& m) {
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
                        m.Bones[2].Transform._11 = 2;
                        m.Bones[2].Transform._22 = 0.5f;
                        m.Bones[3].Transform._33 = 1.5f;
                      });
                    }},
        FixtureCase{"three_axis_rotations",
                    [] {
                      return Changed(3, [](ModelRecord& m) {
                        m.Bones[1].BaseRot = {10, 20, 30};
                        m.Bones[2].BaseRot = {-15, 40, 5};
                        m.Anims[2].Tracks[2] = fixtures::MakeTrack(
                            {{1, {0, 0, 0}}, {2, {1, 2, 3}}, {9, {20, -35, 15}}, {17, {-10, 25, -30}}, {22, {0, 0, 0}}});
                      });
                    }},
        FixtureCase{"untextured_bones_past_12", [] { return fixtures::BoxFigure(14); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct CharacterCase {
  const char* name;
  const char* step;
};

class ExportedCharacter : public ::testing::TestWithParam<CharacterCase> {};

// Our own character, at the default step and at the demo's 60 Hz step.
TEST_P(ExportedCharacter, MovesAsInTheDemoFacingPlusZUnmirroredOutward) {
  const std::string file = kBinDir + "/" + kCharacterFile;
  const std::string glb = TempFile(std::string("heros-") + GetParam().name + ".glb");
  ASSERT_EQ(Export({"export", file, "--out", glb, "--step", GetParam().step}), 0);
  const tinygltf::Model gltf = testing::ReadGlb(glb);
  const double height = ExpectPosesMatch(file, gltf, tool::kDefaultMetresPerUnit);
  EXPECT_NEAR(height, 1.8, 0.05);  // life-size
  ExpectPartsAsDrawn(gltf);
  ExpectJointNodes(gltf);
  ExpectPicturesDecode(gltf, kBinDir);
  EXPECT_EQ(gltf.images.size(), 3u);
  // Mirror: the left limbs are on the figure's left, +X.
  const std::vector<Mat4> worlds = testing::NodeWorlds(gltf, 0, 0);
  for (std::size_t node = 0; node < gltf.nodes.size(); ++node) {
    const std::string& name = gltf.nodes[node].name;
    if (name.rfind("left ", 0) == 0) {
      EXPECT_GT(worlds[node][12], 0.05) << name;
    }
    if (name.rfind("right ", 0) == 0) {
      EXPECT_LT(worlds[node][12], -0.05) << name;
    }
  }
  // Facing: the face half of the head (vertices 1 to u/2) is in front, +Z.
  const std::vector<float> head = testing::Elements<float>(
      gltf, PartPrimitive(gltf, PartNode(gltf, 2)).attributes.at("POSITION"));
  const std::size_t half = head.size() / 3 / 2;
  double face_z = 0, back_z = 0;
  for (std::size_t v = 1; v <= half; ++v) face_z += head[3 * v + 2];
  for (std::size_t v = half + 1; v < head.size() / 3; ++v) back_z += head[3 * v + 2];
  EXPECT_GT(face_z / static_cast<double>(half), back_z / static_cast<double>(half) + 0.05);
  // Winding: every part encloses a positive volume, and its faces point out.
  for (const std::int16_t number : core::Numbers16(1, Models[kCharacterSlot].BoneCount)) {
    const Winding winding = PartWinding(gltf, number);
    EXPECT_GT(winding.volume, 0) << "bone " << number;
    EXPECT_GT(winding.outward_share, 0.95) << "bone " << number;
  }
  // The clip loops without a jump: its last sample is its first.
  for (std::size_t a = 0; a < gltf.animations.size(); ++a) {
    const std::size_t last = gltf.accessors[static_cast<std::size_t>(gltf.animations[a].samplers[0].input)].count - 1;
    const std::vector<Mat4> first_worlds = testing::NodeWorlds(gltf, a, 0);
    const std::vector<Mat4> last_worlds = testing::NodeWorlds(gltf, a, last);
    EXPECT_EQ(first_worlds, last_worlds) << gltf.animations[a].name;
  }
  ExpectValid(glb);
}

INSTANTIATE_TEST_SUITE_P(Steps, ExportedCharacter,
                         ::testing::Values(CharacterCase{"one_frame", "1"},
                                           CharacterCase{"demo_at_60_hz", "0.416666667"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette

namespace marionette {
namespace {

struct RefusalCase {
  const char* name;
  // Makes the character file (and its folder) to export; returns the export's arguments after FILE.
  std::function<std::vector<std::string>(const std::string& file)> make;
  const char* says;  // in the export's error; null: check's own lines, word for word
  int status;
};

class ExportRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ExportRefuses, WithWordsThatSayWhy) {
  const std::string folder = TempFile(std::string(GetParam().name));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/" + kCharacterFile;
  const std::string glb = folder + "/out.glb";
  std::vector<std::string> args = {"export", file, "--out", glb};
  for (const auto& arg : GetParam().make(file)) args.push_back(arg);
  const auto run = testing::RunTool(MARIONETTE_TOOL, args);
  EXPECT_EQ(run.status, GetParam().status) << run.errors;
  if (GetParam().says == nullptr) {
    const auto check = testing::RunTool(MARIONETTE_TOOL, {"check", file});
    EXPECT_EQ(run.errors, check.output);
  } else {
    EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
  }
  EXPECT_EQ(std::filesystem::exists(glb), run.status == 0);
  if (run.status == 0) {
    EXPECT_EQ(run.errors, "");
    const tinygltf::Model gltf = testing::ReadGlb(glb);
    EXPECT_TRUE(gltf.images.empty());
    EXPECT_TRUE(gltf.textures.empty());
    for (const auto& material : gltf.materials) EXPECT_EQ(material.pbrMetallicRoughness.baseColorTexture.index, -1);
    ExpectValid(glb);
  }
}

std::vector<std::string> WriteBoxes(const std::string& file, const std::function<void(ModelRecord&)>& change) {
  ModelRecord model = fixtures::BoxFigure(2);
  change(model);
  WriteModelFile(model, file);
  return {};
}

std::vector<std::string> CopyCharacterOnly(const std::string& file) {
  std::filesystem::copy_file(kBinDir + "/" + kCharacterFile, file);
  return {};
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExportRefuses,
    ::testing::Values(
        RefusalCase{"unrunnable",
                    [](const std::string& file) {
                      return WriteBoxes(file, [](ModelRecord& m) { m.Bones[2].Parent = 5; });
                    },
                    nullptr, 1},
        RefusalCase{"missing", [](const std::string&) { return std::vector<std::string>{}; }, nullptr, 1},
        RefusalCase{"parents_in_a_loop",
                    [](const std::string& file) {
                      WriteBoxes(file, [](ModelRecord& m) {
                        m.Bones[1].Parent = 2;
                        m.Bones[2].Parent = 1;
                      });
                      return std::vector<std::string>{"--dir", kBinDir};
                    },
                    "bone 1: its parents form a loop", 1},
        RefusalCase{"animation_not_in_file",
                    [](const std::string& file) {
                      WriteBoxes(file, [](ModelRecord&) {});
                      return std::vector<std::string>{"--anim", "7", "--dir", kBinDir};
                    },
                    "animation 7: index 7 outside 1 to 3", 1},
        RefusalCase{"picture_missing", CopyCharacterOnly, "/tete2.bmp", 1},
        RefusalCase{"no_pictures",
                    [](const std::string& file) {
                      CopyCharacterOnly(file);
                      return std::vector<std::string>{"--no-pictures"};
                    },
                    "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette
