// The glTF features the import takes from the files people have: repeating
// pictures, cubic-spline keys, required extensions, compressed meshes, the
// animation chosen by number, the figure's height; each on a fixture of its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

#include "check_command.h"
#include "fixture_figures.h"
#include "gltf_file.h"
#include "imported_poses.h"
#include "model/split_tex_coords.h"
#include "node_motion.h"

namespace marionette::testing {
namespace {

// The fixture with its meshes compressed, or any other change.
std::function<GltfFixture()> With(std::function<GltfFixture()> make, std::function<void(GltfFixture&)> change) {
  // Both functions are copied into the result, so it can be kept in a test parameter and called
  // later; each call changes a fresh fixture.
  return [make, change] {
    GltfFixture f = make();
    change(f);
    return f;
  };
}

// Every animation's name taken away.
void Unnamed(GltfFixture& f) {
  // With no names left, an animation can only be chosen by its number.
  for (tinygltf::Animation& animation : f.Model().animations) animation.name.clear();
}

// The chain with its upper part's keys as a cubic spline whose tangents are
// zero, as Blender writes them: the keys are the values.
GltfFixture CubicChain() {
  GltfFixture f = Chain();
  // Relies on Chain adding the upper part's channel first. Left in place, the linear channel would
  // drive the same rotation as the cubic one.
  f.Model().animations[0].channels.erase(f.Model().animations[0].channels.begin());
  // The same 21 keys as in Chain, so the pose at each key is unchanged and only the path between
  // keys differs.
  f.CubicRotations(0, 1, Swing(21, 50, {0.3, 0, 1}), glm::dvec4(0));
  return f;
}

// The last field counts animations from 0 while --play counts from 1, so "1" goes with 0 and "2"
// with 1. RigidSkin is wrapped in a lambda because its default argument is lost when the function
// itself is converted to a std::function without parameters.
INSTANTIATE_TEST_SUITE_P(
    Features, ImportAccepts,
    ::testing::Values(
        Accepted{"cubic_spline_with_zero_tangents", CubicChain, {}, 0},
        Accepted{"draco", With(Figure, [](GltfFixture& f) { f.CompressWithDraco(); }), {"--play", "walk"}, 0},
        Accepted{"draco_skin", With([] { return RigidSkin(); }, [](GltfFixture& f) { f.CompressWithDraco(); }), {}, 0},
        Accepted{"meshopt", With(Figure, [](GltfFixture& f) { f.CompressWithMeshopt(); }), {"--play", "walk"}, 0},
        Accepted{"meshopt_skin", With([] { return RigidSkin(); }, [](GltfFixture& f) { f.CompressWithMeshopt(); }), {}, 0},
        Accepted{"quantized", With(Figure, [](GltfFixture& f) { f.Quantize(); }), {"--play", "walk"}, 0},
        Accepted{"lighting_extensions_required", With(Chain,
                                                   [](GltfFixture& f) {
                                                     // These two extensions alter only how a surface is
                                                     // lit, not its shape or motion, so requiring them
                                                     // must not stop the import.
                                                     f.Require("KHR_materials_unlit");
                                                     f.Require("KHR_materials_emissive_strength");
                                                   }),
              {}, 0},
        Accepted{"played_by_number", Figure, {"--play", "1"}, 0},
        Accepted{"unnamed_played_by_number", With(Figure, Unnamed), {"--play", "2"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Between keys, a cubic spline follows glTF's Hermite formula with the
// tangents scaled by the keys' spacing, normalised for a rotation.
TEST(CubicSpline, SamplesByGltfsFormula) {
  GltfFixture fixture = Chain();
  const glm::dquat a = Turn(10, {0, 0, 1}), b = Turn(70, {0, 0, 1});
  const glm::dvec4 tangent(0.3, -0.2, 0.5, 0.1);
  const int animation = fixture.Animation("cubic");
  fixture.CubicRotations(animation, 1, {a, b}, tangent);
  tool::import::Accessors accessors(fixture.Model(), "cubic.glb");
  const tool::import::NodeMotion motion(fixture.Model(), accessors, "cubic.glb");
  // The two keys are one frame apart; `t` below is the fraction of that span.
  const double span = 1 / kFixtureFps;
  for (const double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
    const double t2 = t * t, t3 = t2 * t;
    // glTF keeps a quaternion as x, y, z, w, whereas the glm constructor used below takes w first.
    const glm::dvec4 p0(a.x, a.y, a.z, a.w), p1(b.x, b.y, b.z, b.w);
    // At t = 0.5 both keys weigh 0.5 and the tangents 0.125 and -0.125 of the span, so the equal
    // tangents cancel. At 0.25 they weigh about 0.141 and -0.047, and a missing span factor would
    // show.
    const glm::dvec4 v = (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * span * tangent + (-2 * t3 + 3 * t2) * p1 +
                         (t3 - t2) * span * tangent;
    const glm::dquat want = glm::normalize(glm::dquat(v.w, v.x, v.y, v.z));
    const glm::dquat got = motion.Locals(animation, t * span)[1].rotation;
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(want, got)), 1, 1e-12) << t;
  }
}

// A box whose faces run over 0..copies of a picture of four coloured
// quarters, with this sampler and texture transform.
struct Repeating {
  // One sampler case. `copies` scales the box's own coordinates, and the transform is applied on
  // top of them before wrapping.
  const char* name;
  double copies;
  int wrap_s, wrap_t;
  glm::dvec2 offset{0}, scale{1};
  double rotation = 0;
  bool specular_glossiness = false;  // the texture as the extension's diffuse texture
};

// glTF's coordinates on the picture (0 to 1) at `uv` after the transform.
glm::dvec2 Sampled(const Repeating& r, glm::dvec2 uv) {
  const double c = std::cos(r.rotation), s = std::sin(r.rotation);
  // Scales, then rotates, then shifts. With offset (0.25, -0.5), scale (2, 1.5) and rotation 0.3,
  // the point (1, 0) goes to about (2.161, -1.091), which repeat wraps to (0.161, 0.909).
  uv = glm::dvec2(c * r.scale.x * uv.x + s * r.scale.y * uv.y, -s * r.scale.x * uv.x + c * r.scale.y * uv.y) + r.offset;
  auto wrap = [](int mode, double x) {
    if (mode == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) return std::clamp(x, 0.0, 1.0);
    const double copy = std::floor(x);
    const double inside = x - copy;
    // Odd copies run backwards: 1.3 is in copy 1 and gives 0.7, and -0.3 is in copy -1 and gives
    // 0.3. The absolute value is needed because fmod of a negative copy would be -1, not 1.
    return mode == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT && std::fmod(std::abs(copy), 2) == 1 ? 1 - inside : inside;
  };
  return {wrap(r.wrap_s, uv.x), wrap(r.wrap_t, uv.y)};
}

class ImportRepeats : public ::testing::TestWithParam<Repeating> {};

// Every piece of the imported box shows, at its centre, the texel the glTF
// shows there: the centre is found on the glTF's own triangles, its
// coordinates wrapped as the sampler says, and compared with the body
// picture's texel at the piece's interpolated coordinates.
TEST_P(ImportRepeats, EveryPieceShowsTheTexelGltfShows) {
  const Repeating& r = GetParam();
  GltfFixture fixture;
  const int image = fixture.Image(16, 16);
  const int node = fixture.Node("box", -1, {0, 1, 0});
  fixture.Box(node, "box", {0, 0, 0}, glm::dvec3(0.3), image);
  fixture.ScaleUvs(node, r.copies);
  fixture.Sampler(image, r.wrap_s, r.wrap_t);
  const int material = fixture.Model().meshes[0].primitives[0].material;
  // The captures are references, which works because the material number and the parameter outlive
  // the Import call below.
  fixture.Patch([&](nlohmann::json& json) {
    nlohmann::json& pbr = json["materials"][material]["pbrMetallicRoughness"];
    pbr["baseColorTexture"]["extensions"]["KHR_texture_transform"] = {
        {"offset", {r.offset.x, r.offset.y}}, {"scale", {r.scale.x, r.scale.y}}, {"rotation", r.rotation}};
    // The texture is copied with its transform already in place and then removed from the base
    // colour, so the picture can only be found through the extension.
    if (r.specular_glossiness) {
      json["materials"][material]["extensions"]["KHR_materials_pbrSpecularGlossiness"] = {
          {"diffuseTexture", pbr["baseColorTexture"]}};
      pbr.erase("baseColorTexture");
    }
  });
  const TempFolder folder;
  const ToolRun run = Import(fixture, folder);
  ASSERT_EQ(run.status, 0) << run.errors;

  // Models is global, so the state is reset before loading to keep an earlier test's model out of
  // this one.
  ResetProgramState();
  LoadModel(folder / "out/heros.ani", kCharacterSlot);
  for (const std::int16_t mesh : kSplitMeshes) SplitTexCoords(kCharacterSlot, mesh);
  const MeshRecord& mesh = Models[kCharacterSlot].Meshes[1];
  SDL_Surface* loaded = SDL_LoadBMP((folder / "out/" + kBodyPictures[kPartTextureSlots[1]]).c_str());
  ASSERT_NE(loaded, nullptr);
  // Three bytes per pixel in the order red, green, blue, whatever format the BMP had, so they
  // compare directly with the first three bytes of the source's pixels.
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);

  const tinygltf::Model& gltf = fixture.Model();
  const tinygltf::Primitive& primitive = gltf.meshes[0].primitives[0];
  // The patch changed only the JSON, so these are the coordinates before the texture transform;
  // Sampled applies it.
  auto floats = [&](int accessor) {
    return reinterpret_cast<const float*>(gltf.buffers[0].data.data() + gltf.bufferViews[gltf.accessors[accessor].bufferView].byteOffset);
  };
  const float* positions = floats(primitive.attributes.at("POSITION"));
  const float* uvs = floats(primitive.attributes.at("TEXCOORD_0"));
  const auto* indices = reinterpret_cast<const std::uint32_t*>(floats(primitive.indices));
  const tinygltf::Image& source = gltf.images[image];

  std::set<std::tuple<int, int, int>> copies_seen;  // (glTF triangle, copy u, copy v)
  int compared = 0;
  // The index array starts at 1, so a triangle is i, i + 1 and i + 2, and the last one may end on
  // the upper bound itself.
  for (std::int64_t i = 1; i + 2 <= mesh.Indices.UpperBound(); i += 3) {
    glm::dvec3 centre(0);
    glm::dvec2 drawn_uv(0);
    for (int k = 0; k < 3; ++k) {
      const D3DLVERTEX& v = mesh.Vertices[mesh.Indices[i + k]];
      // The program's x axis points the other way from glTF's. Dividing each corner by 3 makes the
      // sum the piece's centre.
      centre += glm::dvec3(-v.x, v.y, v.z) * kMetres / 3.0;  // the glTF's frame of the box's node
      drawn_uv += glm::dvec2(v.tu, v.tv) / 3.0;
    }
    // A box has 12 triangles; the first one that contains the centre is used.
    for (int t = 0; t < 12; ++t) {
      glm::dvec3 p[3];
      glm::dvec2 uv[3];
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t at = indices[3 * t + k];
        p[k] = {positions[3 * at], positions[3 * at + 1], positions[3 * at + 2]};
        uv[k] = {uvs[2 * at], uvs[2 * at + 1]};
      }
      const glm::dvec3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
      // Skips triangles whose plane is more than 0.00001 from the centre.
      if (std::abs(glm::dot(glm::normalize(normal), centre - p[0])) > 1e-5) continue;
      // The squared length of the cross product, which is what makes b1 and b2 the weights of p[1]
      // and p[2]. At the triangle's own centroid both are 1/3.
      const double area = glm::dot(normal, normal);
      const double b1 = glm::dot(glm::cross(centre - p[0], p[2] - p[0]), normal) / area;
      const double b2 = glm::dot(glm::cross(p[1] - p[0], centre - p[0]), normal) / area;
      // The slack keeps a centre that falls on the diagonal between a face's two triangles from
      // being missed by both.
      if (b1 < -1e-6 || b2 < -1e-6 || b1 + b2 > 1 + 1e-6) continue;
      const glm::dvec2 gltf_uv = uv[0] + b1 * (uv[1] - uv[0]) + b2 * (uv[2] - uv[0]);
      // Recorded before the edge check below, so a piece whose colour is not compared still counts
      // as covering its copy.
      copies_seen.insert({t, int(std::floor(gltf_uv.x)), int(std::floor(gltf_uv.y))});
      const glm::dvec2 want = Sampled(r, gltf_uv);
      // Texels near the quarters' edges may round either way; a picture's
      // own edge, where a clamped one holds, is exact.
      auto near_edge = [](double x) { return std::abs(x - 0.5) < 0.015 || (x > 0 && x < 0.015) || (x < 1 && x > 0.985); };
      // Leaves this piece altogether, since its triangle has been found and another one would not
      // suit it better.
      if (near_edge(want.x) || near_edge(want.y)) break;
      // A coordinate of exactly 1 would give texel 16, one past the end, so it is held at 15.
      const int wx = std::min(15, int(want.x * 16)), wy = std::min(15, int(want.y * 16));
      const unsigned char* expected = &source.image[(wy * 16 + wx) * 4];
      const int px = std::clamp(int(drawn_uv.x * picture->w), 0, picture->w - 1);
      const int py = std::clamp(int(drawn_uv.y * picture->h), 0, picture->h - 1);
      // Rows are stepped by the pitch because SDL may pad them beyond 3 bytes per pixel.
      const auto* texel = static_cast<const unsigned char*>(picture->pixels) + py * picture->pitch + px * 3;
      for (int c = 0; c < 3; ++c) EXPECT_EQ(texel[c], expected[c]) << "triangle " << i << " at uv " << gltf_uv.x << ", " << gltf_uv.y;
      ++compared;
      break;
    }
  }
  SDL_FreeSurface(picture);
  // Each face's two triangles together hold a piece in each of its copies.
  const int copies = static_cast<int>(std::ceil(r.copies));
  // Three copies each way ask for 6 * 9 = 54 entries, and 2.5 copies are rounded up to the same. A
  // copy crossed by a face's diagonal can be entered once for each triangle.
  EXPECT_GE(copies_seen.size(), std::size_t(6 * copies * copies));
  // Keeps the test from passing because nearly every piece was skipped as too close to an edge:
  // with three copies, more than 27 must have been compared.
  EXPECT_GT(compared, 6 * copies * copies / 2);
}

// The 2.5 case ends in a part of a copy and wraps its two axes differently, so swapped axes would
// show. The transform case has a negative offset, which takes coordinates below 0.
INSTANTIATE_TEST_SUITE_P(
    Samplers, ImportRepeats,
    ::testing::Values(
        Repeating{"repeat", 3, TINYGLTF_TEXTURE_WRAP_REPEAT, TINYGLTF_TEXTURE_WRAP_REPEAT},
        Repeating{"mirrored_repeat", 3, TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT, TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT},
        Repeating{"clamp_to_edge", 3, TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE, TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE},
        Repeating{"repeat_and_mirror", 2.5, TINYGLTF_TEXTURE_WRAP_REPEAT, TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT},
        Repeating{"texture_transform", 1, TINYGLTF_TEXTURE_WRAP_REPEAT, TINYGLTF_TEXTURE_WRAP_REPEAT, {0.25, -0.5}, {2, 1.5}, 0.3},
        Repeating{"specular_glossiness", 2, TINYGLTF_TEXTURE_WRAP_REPEAT, TINYGLTF_TEXTURE_WRAP_REPEAT, {0.5, 0}, {1, 1}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// glTF's vertex colours and colour factors are linear; the program's are sRGB
// bytes: linear 0.2, 0.5 and 1 are the bytes 124, 188 and 255.
TEST(Import, TakesVertexColoursAsLinear) {
  GltfFixture fixture;
  // Image -1 leaves the box without a picture, so the colour comes from the factor alone.
  fixture.Box(fixture.Node("box", -1, {0, 1, 0}), "box", {0, 0, 0}, glm::dvec3(0.3), -1, {0.2, 0.5, 1, 1});
  const TempFolder folder;
  ASSERT_EQ(Import(fixture, folder).status, 0);
  ResetProgramState();
  LoadModel(folder / "out/heros.ani", kCharacterSlot);
  const MeshRecord& mesh = Models[kCharacterSlot].Meshes[1];
  // The bytes are alpha, red, green, blue: FF, 7C = 124, BC = 188, FF = 255.
  for (std::int64_t v = 0; v < mesh.Vertices.UpperBound(); ++v) EXPECT_EQ(mesh.Vertices[v].color, 0xFF7CBCFFu) << v;
}

TEST(Import, HeightScalesTheFigureToThatHeight) {
  GltfFixture fixture = Parts(3, 0);  // still: its first frame is its rest
  const TempFolder folder;
  ASSERT_EQ(Import(fixture, folder, {"--height", "1.8"}).status, 0);
  // The fixture keeps its own size, so the scale is adjusted for the comparison: a fixture 0.9
  // high imported at 1.8 has units worth half of kMetres in its own measure.
  const double metres = kMetres * FixtureHeight(fixture) / 1.8;
  EXPECT_LT(WorstPoseError(fixture, -1, -1, folder / "out/heros.ani", 2, metres), kTolerance);
}

// A case that imports with a warning; `says` need only be part of the error output.
struct Warned {
  const char* name;
  std::function<GltfFixture()> make;
  std::vector<std::string> options;
  std::string says;
};

class ImportWarns : public ::testing::TestWithParam<Warned> {};

// A warning must not change the outcome: the status stays 0 and the model is written.
TEST_P(ImportWarns, AndWritesTheFiles) {
  GltfFixture fixture = GetParam().make();
  const TempFolder folder;
  const ToolRun run = Import(fixture, folder, GetParam().options);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
  EXPECT_TRUE(std::filesystem::exists(folder / "out/heros.ani"));
}

// The chain whose played animation only slides its root.
GltfFixture SlidingChain() {
  GltfFixture f = Chain();
  // Node 0 is the chain's base. Its keys keep the rest height of 1 and change only x, and no other
  // node has keys in this animation.
  f.Translations(f.Animation("slide"), 0, {{0, 1, 0}, {0.5, 1, 0}, {1, 1, 0}});
  return f;
}

// --unit is the number of metres in one program unit, so the same chain comes out too small with 1
// and too tall with 0.001.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ImportWarns,
    ::testing::Values(
        Warned{"too_small", Chain, {"--unit", "1"}, "in the demo, too small to see well; --height METRES"},
        Warned{"too_tall", Chain, {"--unit", "0.001"}, "in the demo, taller than its sky; --height METRES"},
        Warned{"root_only_played", SlidingChain, {"--play", "slide"},
               "the played animation \"slide\" moves nothing else, so the figure will stand still"}),
    [](const auto& info) { return std::string(info.param.name); });

// A case that must fail. `status` is 1 where the file or the chosen animation is refused and 2
// where the options contradict each other.
struct Stopped {
  const char* name;
  std::function<GltfFixture()> make;
  std::vector<std::string> options;
  int status;
  std::string says;
};

class ImportStops : public ::testing::TestWithParam<Stopped> {};

// Counting newlines checks that the message is exactly one line, so a second message or a trailing
// usage text would fail the test.
TEST_P(ImportStops, WithOneLineSayingWhy) {
  GltfFixture fixture = GetParam().make();
  const TempFolder folder;
  const ToolRun run = Import(fixture, folder, GetParam().options);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
  // The folder is new for each case, so a model found here could only have been left by the failed
  // run.
  EXPECT_FALSE(std::filesystem::exists(folder / "out/heros.ani"));
}

// A fixture compressed, then its compressed data changed by `spoil`.
std::function<GltfFixture()> Spoiled(void (GltfFixture::*compress)(), std::function<void(nlohmann::json&)> spoil) {
  // Compression comes first so that the extension objects `spoil` edits are already in the JSON
  // when its turn comes.
  return [compress, spoil] {
    GltfFixture f = Chain();
    (f.*compress)();
    f.Patch(spoil);
    return f;
  };
}

// The damaged cases each change one number of otherwise valid compressed data, so the expected
// message belongs to that number alone. For meshopt, a stride of 6 is not a multiple of 4, an
// offset of 1 << 30 lies a gigabyte into a small buffer, and a count of 1e12 would need 4
// terabytes even at 4 bytes an element, so it has to be refused before memory is reserved for it.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ImportStops,
    ::testing::Values(
        Stopped{"unknown_required_extension", With(Chain, [](GltfFixture& f) { f.Require("EXT_mesh_gpu_instancing"); }),
                {}, 1, "requires the glTF extension \"EXT_mesh_gpu_instancing\", which the import does not take"},
        Stopped{"no_such_animation", Figure, {"--play", "run"}, 1, "no animation is named \"run\" or numbered so; the file has 2"},
        Stopped{"no_such_number", Figure, {"--play", "3"}, 1, "no animation is named \"3\" or numbered so"},
        Stopped{"height_and_unit", Figure, {"--height", "1.8", "--unit", "0.01"}, 2, "excludes"},
        Stopped{"draco_data_cut_short",
                Spoiled(&GltfFixture::CompressWithDraco,
                        [](nlohmann::json& json) {
                          // The encoded view was appended after the original ones, so its number
                          // is read from the extension instead of being assumed.
                          const int view = json["meshes"][0]["primitives"][0]["extensions"]["KHR_draco_mesh_compression"]["bufferView"];
                          json["bufferViews"][view]["byteLength"] = 20;
                        }),
                {}, 1, "mesh 0 primitive 0: its Draco data cannot be decoded"},
        Stopped{"draco_attribute_not_in_its_data",
                Spoiled(&GltfFixture::CompressWithDraco,
                        [](nlohmann::json& json) {
                          // The name stays but points to an id that no attribute in the encoded
                          // mesh has, so decoding succeeds and only the lookup fails.
                          json["meshes"][0]["primitives"][0]["extensions"]["KHR_draco_mesh_compression"]["attributes"]["POSITION"] = 9;
                        }),
                {}, 1, "its attribute \"POSITION\" is not in its Draco data"},
        Stopped{"meshopt_data_cut_short",
                Spoiled(&GltfFixture::CompressWithMeshopt,
                        [](nlohmann::json& json) { json["bufferViews"][0]["extensions"]["EXT_meshopt_compression"]["byteLength"] = 8; }),
                {}, 1, "buffer view 0: its meshopt data cannot be decoded"},
        Stopped{"meshopt_stride_not_taken",
                Spoiled(&GltfFixture::CompressWithMeshopt,
                        [](nlohmann::json& json) { json["bufferViews"][0]["extensions"]["EXT_meshopt_compression"]["byteStride"] = 6; }),
                {}, 1, "buffer view 0: its meshopt data has a stride of 6 bytes"},
        Stopped{"meshopt_beyond_its_buffer",
                Spoiled(&GltfFixture::CompressWithMeshopt,
                        [](nlohmann::json& json) { json["bufferViews"][0]["extensions"]["EXT_meshopt_compression"]["byteOffset"] = 1 << 30; }),
                {}, 1, "buffer view 0: its meshopt data reaches outside its buffer"},
        Stopped{"meshopt_count_past_the_bound",
                Spoiled(&GltfFixture::CompressWithMeshopt,
                        [](nlohmann::json& json) { json["bufferViews"][0]["extensions"]["EXT_meshopt_compression"]["count"] = 1e12; }),
                {}, 1, "buffer view 0: its meshopt data holds"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette::testing
