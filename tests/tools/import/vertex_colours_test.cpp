// glTF's vertex and material colours are linear; the import sRGB-encodes
// them into the program's colour bytes, whatever form COLOR_0 takes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "gltf_fixture.h"
#include "model/load_model.h"
#include "run_tool.h"
#include "shell/scene.h"
#include "shell/start_run.h"
#include "srgb.h"
#include "temp_folder.h"

namespace marionette::testing {
namespace {

// Every sRGB byte survives the export's 16-bit linear value and the import's encoding.
TEST(Srgb, EveryByteComesBackThroughSixteenBitLinear) {
  for (int byte = 0; byte <= 255; ++byte) {
    // Rounding to 16 bits costs little even where bytes lie closest together: byte 1 is 0.0003035
    // linear, or 19.89 steps, stored as 20, which encodes to 1.005 and rounds back to 1.
    const double linear16 = std::lround(tool::gltf::LinearFromSrgb(byte / 255.0) * 65535) / 65535.0;
    EXPECT_EQ(std::lround(255 * tool::gltf::SrgbFromLinear(linear16)), byte);
  }
}

// Negative, so it cannot be mistaken for one of glTF's component types.
constexpr int kNoColours = -1;

// One way a file can state a colour, with the bytes the import must make of it. The name also
// becomes the node's name, by which the test finds the part again, so it has to be unique.
struct ColourForm {
  const char* name;
  int component_type;  // of COLOR_0, integers normalized; kNoColours for none
  int components;
  // Integers stand here undivided: a byte of 55 means 55 / 255 = 0.2157, which encodes to 128.
  std::array<double, 4> stored;  // as the accessor holds them
  // Multiplies the linear colour before encoding: 0.43172 times 0.5 is 0.21586, or 128. Its fourth
  // number has no effect on the three bytes, as the case with 0.5 there shows.
  std::array<double, 4> factor;  // baseColorFactor
  std::array<int, 3> want;       // red, green, blue bytes
};

// The factor that changes nothing, for the cases that test the stored colour alone.
constexpr std::array<double, 4> kWhite = {1, 1, 1, 1};

// 200 and 128 are 0.57758 and 0.21586 linear, 37852 and 14146 as 16-bit;
// 0.002 is on the curve's straight foot.
constexpr ColourForm kForms[] = {
    {"float_vec4", TINYGLTF_COMPONENT_TYPE_FLOAT, 4, {0.57758, 0.21586, 0.002, 1}, kWhite, {200, 128, 7}},
    {"float_vec3_beyond_one", TINYGLTF_COMPONENT_TYPE_FLOAT, 3, {0.57758, 0.21586, 1.5}, kWhite, {200, 128, 255}},
    {"byte_vec4", TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, 4, {255, 55, 1, 255}, kWhite, {255, 128, 13}},
    {"byte_vec3", TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, 3, {0, 55, 255}, kWhite, {0, 128, 255}},
    {"short_vec4", TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 4, {37852, 14146, 0, 65535}, kWhite, {200, 128, 0}},
    {"short_vec3", TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 3, {65535, 37852, 14146}, kWhite, {255, 200, 128}},
    {"float_times_factor", TINYGLTF_COMPONENT_TYPE_FLOAT, 4, {1, 0.43172, 0.7, 1}, {0.57758, 0.5, 1, 0.5}, {200, 128, 218}},
    {"factor_alone", kNoColours, 0, {}, {0.21586, 0.002, 1, 1}, {128, 7, 255}},
};

// An accessor of `count` copies of `form`'s stored colour, each element on a
// 4-byte boundary as glTF asks of vertex attributes.
int ColourAccessor(tinygltf::Model& model, const ColourForm& form, std::size_t count) {
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(form.component_type));
  // Rounds up to a multiple of 4: three bytes take 4, three shorts take 8 instead of 6, and three
  // floats stay at 12.
  const int stride = (size * form.components + 3) / 4 * 4;
  std::vector<unsigned char>& data = model.buffers[0].data;
  // Pads the end of the buffer so that the new view starts on a multiple of 4. Data is only ever
  // appended, which leaves the offsets of earlier views right.
  data.resize((data.size() + 3) / 4 * 4);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = data.size();
  view.byteLength = count * static_cast<std::size_t>(stride);
  view.byteStride = static_cast<std::size_t>(stride);
  // Must come before the loop takes pointers into the data, since growing can move it. The new
  // bytes are zero, and so is the padding between elements.
  data.resize(data.size() + view.byteLength);
  for (std::size_t v = 0; v < count; ++v) {
    for (int c = 0; c < form.components; ++c) {
      unsigned char* at = data.data() + view.byteOffset + v * static_cast<std::size_t>(stride) + static_cast<std::size_t>(c * size);
      const double value = form.stored[static_cast<std::size_t>(c)];
      if (form.component_type == TINYGLTF_COMPONENT_TYPE_FLOAT) {
        const float f = static_cast<float>(value);
        std::memcpy(at, &f, sizeof f);
      } else if (form.component_type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        const auto s = static_cast<std::uint16_t>(value);
        std::memcpy(at, &s, sizeof s);
      } else {
        *at = static_cast<unsigned char>(value);
      }
    }
  }
  model.bufferViews.push_back(view);
  tinygltf::Accessor accessor;
  accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
  accessor.componentType = form.component_type;
  // Marks integers as fractions of their largest value; without it 255 would mean 255 and not 1.
  accessor.normalized = form.component_type != TINYGLTF_COMPONENT_TYPE_FLOAT;
  accessor.type = form.components == 3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4;
  accessor.count = count;
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size()) - 1;
}

// One still box a form, named after it, without a picture.
GltfFixture Boxes() {
  GltfFixture f;
  for (std::size_t i = 0; i < std::size(kForms); ++i) {
    const ColourForm& form = kForms[i];
    const int node = f.Node(form.name, -1, {0.3 * static_cast<double>(i), 0, 0});
    f.Box(node, form.name, {0, 0, 0}, glm::dvec3(0.1));
    tinygltf::Model& model = f.Model();
    tinygltf::Primitive& primitive = model.meshes[static_cast<std::size_t>(model.nodes[node].mesh)].primitives[0];
    // Copied as a number, because ColourAccessor adds to the accessors and may move them. The
    // primitive's reference stays good, as no mesh is added meanwhile.
    const std::size_t count = model.accessors[static_cast<std::size_t>(primitive.attributes.at("POSITION"))].count;
    if (form.component_type == kNoColours) {
      primitive.attributes.erase("COLOR_0");
    } else {
      // Takes the place of any colour the box came with. glTF wants as many colours as positions,
      // hence the count.
      primitive.attributes["COLOR_0"] = ColourAccessor(model, form, count);
    }
    // Set on the material, so the boxes must not share one, or the last form's factor would apply
    // to all of them.
    model.materials[static_cast<std::size_t>(primitive.material)].pbrMetallicRoughness.baseColorFactor.assign(
        form.factor.begin(), form.factor.end());
  }
  return f;
}

TEST(ImportColours, EveryFormOfColourBecomesItsSrgbBytes) {
  GltfFixture fixture = Boxes();
  const TempFolder folder;
  fixture.Write(folder / "boxes.glb");
  const ToolRun run = RunTool(MARIONETTE_TOOL, {"import", folder / "boxes.glb", "--out", folder / "out"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ResetProgramState();
  PlayStates[kCharacterSlot] = LoadModel(folder / "out/heros.ani", kCharacterSlot);
  const ModelRecord& model = Models[kCharacterSlot];
  int found = 0;
  for (std::int16_t bone = 1; bone <= model.BoneCount; ++bone) {
    for (const ColourForm& form : kForms) {
      // The label ties a bone to its form, so the test does not depend on the order the import
      // gives the parts.
      if (model.Bones[bone].Label != form.name) continue;
      ++found;
      const MeshRecord& mesh = model.Meshes[model.Bones[bone].MeshIndex];
      for (std::int64_t v = 0; v <= mesh.Vertices.UpperBound(); ++v) {
        const D3DCOLOR colour = mesh.Vertices[v].color;
        // The inner parentheses keep the macro from splitting the array at its commas. Each vertex
        // is checked, so a wrong stride shows from the second one on.
        EXPECT_EQ((std::array<int, 3>{int(colour >> 16 & 255), int(colour >> 8 & 255), int(colour & 255)}), form.want)
            << form.name << " vertex " << v;
      }
    }
  }
  // Each form has to turn up once; otherwise a part that was lost or renamed would simply go
  // unchecked.
  EXPECT_EQ(found, static_cast<int>(std::size(kForms)));
}

}  // namespace
}  // namespace marionette::testing
