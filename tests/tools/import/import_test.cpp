// marionette-tool import, held to small glTF fixtures built here: what it
// takes plays as the glTF moves, and what it cannot hold is refused in one
// line naming the cause and the node.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "check_command.h"
#include "export_command.h"
#include "fixture_figures.h"
#include "imported_poses.h"
#include "model/split_tex_coords.h"
#include "node_motion.h"
#include "run_tool.h"
#include "srgb.h"
#include "temp_folder.h"

namespace marionette::testing {
namespace {

TEST_P(ImportAccepts, PassesCheckAndMovesAsTheGltfAtWholeFrames) {
  GltfFixture fixture = GetParam().make();
  const TempFolder folder;
  const ToolRun run = Import(fixture, folder, GetParam().options);
  // Stops here on failure, since the checks below need the written file.
  ASSERT_EQ(run.status, 0) << run.errors;
  // An accepted fixture must pass without a warning too; a run that only warns also exits with 0.
  EXPECT_EQ(run.errors, "");
  const std::string file = folder / "out/heros.ani";
  EXPECT_EQ(tool::FileProblems(file), std::vector<std::string>{});
  // The same animation goes in twice: it is the one compared and also the one played, whose lowest
  // point sets the ground height for the comparison.
  EXPECT_LT(WorstPoseError(fixture, GetParam().played, GetParam().played, file, kPlayedAnimation, kMetres), kTolerance);
}

// The last field is the fixture's animation expected as the played one; -1 stands for a figure
// that has none.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ImportAccepts,
    ::testing::Values(Accepted{"chain", Chain, {}, 0}, Accepted{"figure", Figure, {"--play", "walk"}, 0},
                      Accepted{"rigid_skin", [] { return RigidSkin(); }, {}, 0},
                      Accepted{"still_figure", [] { return Parts(3, 0); }, {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// In the fixture walk is animation 0 and idle is 1. Playing walk puts it second, so idle becomes
// number 1; without the option walk is number 1 and idle number 2.
TEST(Import, NumbersTheAnimationsInFileOrderWithThePlayedOneSecond) {
  GltfFixture fixture = Figure();
  const TempFolder folder;
  ASSERT_EQ(Import(fixture, folder, {"--play", "walk"}).status, 0);
  const std::string file = folder / "out/heros.ani";
  EXPECT_LT(WorstPoseError(fixture, 1, 0, file, 1, kMetres), kTolerance);  // idle, then walk
  // Writes over the first import in the same folder, so the file name above now leads to the new
  // order.
  ASSERT_EQ(Import(fixture, folder).status, 0);
  EXPECT_LT(WorstPoseError(fixture, 0, 1, file, 1, kMetres), kTolerance);
  EXPECT_LT(WorstPoseError(fixture, 1, 1, file, 2, kMetres), kTolerance);
}

TEST(Import, UnitScalesTheFigure) {
  GltfFixture fixture = Chain();
  const TempFolder folder;
  // The 0.01 given to the tool has to be the one given to WorstPoseError, which places the fixture
  // by it.
  ASSERT_EQ(Import(fixture, folder, {"--unit", "0.01"}).status, 0);
  EXPECT_LT(WorstPoseError(fixture, 0, 0, folder / "out/heros.ani", 2, 0.01), kTolerance);
}

// Each vertex shows the texel its glTF picture has at its uv: through its
// bone's body picture after the program's fold of meshes 1 and 2, or, for
// bones without a picture, in its vertex colour.
TEST(Import, EveryPartShowsItsOwnPicture) {
  GltfFixture fixture = Figure();
  const TempFolder folder;
  ASSERT_EQ(Import(fixture, folder).status, 0);
  ResetProgramState();
  PlayStates[kCharacterSlot] = LoadModel(folder / "out/heros.ani", kCharacterSlot);
  // Has to run before any vertex is read below: the coordinates compared are the ones left after
  // the fold.
  for (const std::int16_t mesh : kSplitMeshes) SplitTexCoords(kCharacterSlot, mesh);
  const ModelRecord& model = Models[kCharacterSlot];
  const tinygltf::Model& gltf = fixture.Model();
  int compared = 0;
  for (std::int16_t bone = 1; bone <= model.BoneCount; ++bone) {
    // Bones are matched to nodes by name, because the file's bone order need not be the glTF's
    // node order.
    const int node = [&] {
      for (std::size_t n = 0; n < gltf.nodes.size(); ++n) if (gltf.nodes[n].name == model.Bones[bone].Label) return int(n);
      return -1;
    }();
    const tinygltf::Primitive& primitive = gltf.meshes[gltf.nodes[node].mesh].primitives[0];
    // The material's index names a texture, not a picture; the texture's source then names the
    // image.
    const tinygltf::Image& image = gltf.images[gltf.textures[gltf.materials[primitive.material].pbrMetallicRoughness.baseColorTexture.index].source];
    const tinygltf::Accessor& uvs = gltf.accessors[primitive.attributes.at("TEXCOORD_0")];
    // Adds the view's offset only and steps through tightly packed pairs of floats. That fits the
    // fixture's own accessors; one with an offset or a stride of its own would be misread.
    const float* uv = reinterpret_cast<const float*>(gltf.buffers[0].data.data() + gltf.bufferViews[uvs.bufferView].byteOffset);
    const std::int16_t slot = kPartTextureSlots[static_cast<std::size_t>(bone)];
    SDL_Surface* picture = slot > 0 ? SDL_LoadBMP((folder / "out/" + kBodyPictures[slot]).c_str()) : nullptr;
    // Brings the picture to three bytes a texel in the order red, green, blue, whatever layout the
    // BMP was loaded in, so the bytes can be compared one by one.
    SDL_Surface* rgb = picture ? SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    for (std::size_t v = 0; v < uvs.count; ++v) {
      const double u = uv[2 * v], w = uv[2 * v + 1];
      // A uv of exactly 1 would land one texel past the edge: in a picture 8 wide, 1 gives 8,
      // which is held to 7.
      const int x = std::min(image.width - 1, int(u * image.width)), y = std::min(image.height - 1, int(w * image.height));
      const unsigned char* want = &image.image[(y * image.width + x) * 4];
      const D3DLVERTEX& drawn = model.Meshes[bone].Vertices[static_cast<std::int64_t>(v)];
      std::array<int, 3> got{};
      if (rgb != nullptr) {
        const int px = std::clamp(int(drawn.tu * rgb->w), 0, rgb->w - 1), py = std::clamp(int(drawn.tv * rgb->h), 0, rgb->h - 1);
        // Rows are pitch bytes apart, which can be more than three times the width because SDL may
        // pad them.
        const auto* texel = static_cast<const unsigned char*>(rgb->pixels) + py * rgb->pitch + px * 3;
        got = {texel[0], texel[1], texel[2]};
        for (int c = 0; c < 3; ++c) EXPECT_EQ(got[c], want[c]) << "bone " << bone << " vertex " << v;
      } else {
        // The limbs' linear vertex colours times the picture's, in linear light, sRGB-encoded.
        const double shade = 1 - 0.1 * ((bone - 3) % 3);
        // The shade runs in threes: bone 3 has 1, bone 4 has 0.9, bone 5 has 0.8, and bone 6 has 1
        // again. It must multiply the linear value; applied to the sRGB byte it would give another
        // green.
        const double green = tool::gltf::SrgbFromLinear(shade * tool::gltf::LinearFromSrgb(want[1] / 255.0));
        // Red sits in bits 16 to 23 of the colour and green in bits 8 to 15. Red is expected
        // without the shade.
        EXPECT_EQ(int(drawn.color >> 16 & 255), int(want[0])) << "bone " << bone;
        EXPECT_EQ(int(drawn.color >> 8 & 255), std::lround(255 * green)) << "bone " << bone;
      }
      ++compared;
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(picture);
  }
  // 14 parts with 24 vertices each, 336 in all. Without this count a file with no bones would
  // pass, as the loop would compare nothing.
  EXPECT_EQ(compared, 14 * 24);
}

// Seen from outside, the program draws faces wound as our own character's
// are: the fixture's boxes come out neither mirrored nor inside out.
TEST(Import, FacesOutwardAsOurCharactersDo) {
  // Gives 1 or -1 when all triangles of a mesh face the same way relative to its centre, and 0
  // when they disagree or none has an area. Which sign means outward depends on the program's
  // handedness, so the test compares signs instead of expecting one.
  auto outward = [](const MeshRecord& mesh) {
    glm::dvec3 centre(0);
    const std::int64_t drawn = mesh.Vertices.UpperBound();
    for (std::int64_t v = 0; v < drawn; ++v) centre += glm::dvec3(mesh.Vertices[v].x, mesh.Vertices[v].y, mesh.Vertices[v].z);
    centre /= double(drawn);
    int sign = 0;
    // Indices are read from 1 in threes, and an incomplete last triple is left out: with an upper
    // bound of 8 triangles start at 1 and 4, not at 7.
    for (std::int64_t i = 1; i + 2 <= mesh.Indices.UpperBound(); i += 3) {
      auto at = [&](std::int64_t k) { const D3DLVERTEX& p = mesh.Vertices[mesh.Indices[k]]; return glm::dvec3(p.x, p.y, p.z); };
      const glm::dvec3 normal = glm::cross(at(i + 1) - at(i), at(i + 2) - at(i));
      // Compares the normal with the line from the mesh's centre to the triangle's own. This tells
      // the sides apart only for shapes that bulge around their centre, as boxes do.
      const int face = glm::dot(normal, (at(i) + at(i + 1) + at(i + 2)) / 3.0 - centre) > 0 ? 1 : -1;
      // A triangle without area has no direction; it must be passed over before it can set the
      // sign or contradict it.
      if (glm::length(normal) < 1e-9) continue;
      if (sign == 0) sign = face;
      if (face != sign) return 0;
    }
    return sign;
  };
  ResetProgramState();
  LoadModel(std::string(MARIONETTE_BIN_DIR) + "/heros.ani", kCharacterSlot);
  const int ours = outward(Models[kCharacterSlot].Meshes[3]);
  ASSERT_NE(ours, 0);
  GltfFixture fixture = Chain();
  const TempFolder folder;
  ASSERT_EQ(Import(fixture, folder).status, 0);
  // Replaces our character in the same slot, which is why its sign was worked out beforehand.
  LoadModel(folder / "out/heros.ani", kCharacterSlot);
  for (std::int16_t mesh = 1; mesh <= 4; ++mesh) EXPECT_EQ(outward(Models[kCharacterSlot].Meshes[mesh]), ours) << mesh;
}

// A fixture the import must turn down, with two texts looked for separately in the one line
// printed: the cause, and the name of the node or mesh at fault.
struct Refused {
  const char* name;
  std::function<GltfFixture()> make;
  std::string cause;
  std::string node;
};

class ImportRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(ImportRefuses, WithOneLineNamingTheCauseAndTheNode) {
  GltfFixture fixture = GetParam().make();
  const TempFolder folder;
  const ToolRun run = Import(fixture, folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find(GetParam().cause), std::string::npos) << run.errors;
  // The quotes keep a shorter name from matching inside a longer one: "child 1" is not found in
  // "child 14".
  EXPECT_NE(run.errors.find("\"" + GetParam().node + "\""), std::string::npos) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(folder / "out/heros.ani"));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ImportRefuses,
    ::testing::Values(
        Refused{"blended_weights", [] { return RigidSkin(true); }, "blended weights", "skinned mesh"},
        Refused{"morph_targets",
                [] {
                  GltfFixture f = Chain();
                  f.MorphTarget(1);
                  return f;
                },
                "morph targets", "upper"},
        Refused{"more_than_20_parts", [] { return Parts(21, 0); }, "at most 20 parts", "root 20"},
        Refused{"more_than_14_with_a_parent", [] { return Parts(1, 15); }, "more than 14 parts with a parent",
                "child 14"},
        Refused{"sliding_part",
                [] {
                  GltfFixture f = Chain();
                  // Node 2 has a parent, so its slide is refused, while a root that moves is only
                  // warned about.
                  f.Translations(0, 2, {{0, 0.4, 0}, {0, 0.5, 0}, {0, 0.4, 0}});
                  return f;
                },
                "slides against its parent", "lower"},
        Refused{"uneven_parent",
                [] {
                  GltfFixture f;
                  // Scaled by 2 along y alone. A child turned 30 degrees about z has its axes
                  // (0.87, 0.5) and (-0.5, 0.87) stretched to (0.87, 1) and (-0.5, 1.73), which
                  // are no longer at right angles. The refusal names this parent, not the child
                  // that turns.
                  const int parent = f.Node("stretched", -1, {0, 1, 0}, Turn(0, {1, 0, 0}), {1, 2, 1});
                  f.Box(parent, "stretched", {0, 0, 0}, glm::dvec3(0.1));
                  const int child = f.Node("turning", parent, {0, 0.2, 0});
                  f.Box(child, "turning", {0, 0, 0}, glm::dvec3(0.1));
                  f.Rotations(f.Animation("a"), child, Swing(5, 30, {0, 0, 1}));
                  return f;
                },
                "sheared or unevenly scaled parent", "stretched"},
        Refused{"too_many_vertices",
                [] {
                  GltfFixture f;
                  // All 40000 go into one node, so it is the limit for a part that is met and not
                  // the one on the number of parts.
                  f.ManyVertices(f.Node("dense", -1), 40000);
                  return f;
                },
                "40000 vertices in one part", "dense"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NotGltf {
  const char* name;
  // Written with fputs, which stops at the first zero byte: "BM\x36\x00" reaches the file as three
  // bytes.
  const char* content;
  const char* says;  // besides the file's name
};

class ImportNotGltf : public ::testing::TestWithParam<NotGltf> {};

TEST_P(ImportNotGltf, IsRefusedInOneLineNamingTheFile) {
  const TempFolder folder;
  std::FILE* file = std::fopen((folder / "figure.glb").c_str(), "w");
  std::fputs(GetParam().content, file);
  std::fclose(file);
  const ToolRun run = RunTool(MARIONETTE_TOOL, {"import", folder / "figure.glb", "--out", folder / "out"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find(folder / "figure.glb"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportNotGltf,
    ::testing::Values(NotGltf{"broken_json", "{ not json", ""},
                    NotGltf{"bmp_picture", "BM\x36\x00\x00\x00", "not a glTF file (it is a BMP picture)"},
                    NotGltf{"truncated_glb", "glTF\x02\x00", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Import, KeepsAMovingRootInPlaceWithAWarning) {
  GltfFixture fixture = Chain();
  // Moves node 0, the root, 1 along x while y stays at its rest height of 1. Dropping this leaves
  // the turning of the parts intact, so the import can go on.
  fixture.Translations(0, 0, {{0, 1, 0}, {0.5, 1, 0}, {1, 1, 0}});
  const TempFolder folder;
  const ToolRun run = Import(fixture, folder);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.errors.find("\"base\": the root moves; its translation was dropped"), std::string::npos) << run.errors;
  EXPECT_EQ(tool::FileProblems(folder / "out/heros.ani"), std::vector<std::string>{});
}

}  // namespace
}  // namespace marionette::testing
