#pragma once
// What the export tests hold a .glb to: the program's own pose and placement
// at every sample, the parts as drawn, the joint nodes, the pictures, the
// winding, and the Khronos validator's verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "anim/update_animation.h"
#include "core/numbers.h"
#include "export_command.h"
#include "gltf_joints.h"
#include "gltf_read_back.h"
#include "model/load_model.h"
#include "model/split_tex_coords.h"
#include "model/start_animation.h"
#include "platform/gdi/picture.h"
#include "render/character_transforms.h"
#include "render/draw_character.h"
#include "run_tool.h"
#include "temp_folder.h"
#include "shell/scene.h"
#include "shell/start_run.h"

namespace marionette::testing {

inline const std::string kBinDir = MARIONETTE_BIN_DIR;
inline constexpr D3DVECTOR kOrigin{0, 0, 0};


// Multiplies a row vector by the matrix, as Direct3D does: the translation is in the fourth row,
// _41 to _43. The sums are made in double and rounded to float once per coordinate. ToGltf then
// changes the axes; the scale to metres is left to Scaled.
inline Vec3 Transformed(const D3DMATRIX& m, const D3DVECTOR& v) {
  D3DVECTOR p;
  p.x = static_cast<float>(double{v.x} * m._11 + double{v.y} * m._21 + double{v.z} * m._31 + m._41);
  p.y = static_cast<float>(double{v.x} * m._12 + double{v.y} * m._22 + double{v.z} * m._32 + m._42);
  p.z = static_cast<float>(double{v.x} * m._13 + double{v.y} * m._23 + double{v.z} * m._33 + m._43);
  return tool::gltf::ToGltf(p, 1);
}

inline Vec3 Scaled(Vec3 p, double metres) {
  for (double& value : p) value *= metres;
  return p;
}

// The glTF node of bone `number`'s mesh: its joint node's child with a mesh.
inline int PartNode(const tinygltf::Model& gltf, std::int16_t number) {
  // Bones count from 1 and nodes from 0, so bone 3's joint is node 2. A joint's children can be
  // other joints as well as its part; tinygltf marks a node without a mesh by -1.
  for (const int child : gltf.nodes[static_cast<std::size_t>(number - 1)].children) {
    if (gltf.nodes[static_cast<std::size_t>(child)].mesh >= 0) return child;
  }
  return -1;
}

// `node` must be one that has a mesh, so PartNode's -1 may not be passed on to here.
inline const tinygltf::Primitive& PartPrimitive(const tinygltf::Model& gltf, int node) {
  return gltf.meshes[static_cast<std::size_t>(gltf.nodes[static_cast<std::size_t>(node)].mesh)].primitives[0];
}

// Joint positions, then every part's drawn vertices, in glTF's axes and
// metres: as the program places them, and as a viewer places the export.
struct Points {
  // The same index means the same point in both lists. Joints come first, then the vertices bone
  // by bone: with four boxes of 8 drawn vertices, points 0 to 3 are joints, 4 to 11 belong to bone
  // 1, and point 12 is bone 2's vertex 0.
  std::vector<Vec3> program, gltf;
};

// Reads the pose as the last UpdateAnimation left it, so `worlds` must be the node matrices of
// that same sample.
inline Points PosedPoints(const tinygltf::Model& gltf, const std::vector<Mat4>& worlds, double metres) {
  const ModelRecord& model = Models[kCharacterSlot];
  const auto& pose = PlayStates[kCharacterSlot].Pose;
  const double world_metres = tool::gltf::MetresPerWorldUnit(metres);
  Points points;
  const D3DMATRIX skeleton = SkeletonWorldMatrix(kOrigin, 0);
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    points.program.push_back(Scaled(Transformed(skeleton, pose[number].Pos), world_metres));
    const Mat4& joint = worlds[static_cast<std::size_t>(number - 1)];
    // glTF matrices are stored column by column, which puts the translation in elements 12 to 14.
    points.gltf.push_back({joint[12], joint[13], joint[14]});
  }
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const SkeletonBone& bone = model.Bones[number];
    const MeshHandOver drawn = HandOver(model.Meshes[bone.MeshIndex]);
    const int node = PartNode(gltf, number);
    const std::vector<float> positions = Elements<float>(gltf, PartPrimitive(gltf, node).attributes.at("POSITION"));
    const D3DMATRIX world = BoneWorldMatrix(bone, pose[number], kOrigin, 0);
    for (std::int32_t v = 0; v < drawn.vertex_count; ++v) {
      const D3DLVERTEX& vertex = drawn.vertices[v];
      points.program.push_back(Scaled(Transformed(world, {vertex.x, vertex.y, vertex.z}), world_metres));
      const auto at = static_cast<std::size_t>(3 * v);
      points.gltf.push_back(Apply(worlds[static_cast<std::size_t>(node)],
                                           {positions[at], positions[at + 1], positions[at + 2]}));
    }
  }
  return points;
}

// The extent along Y, which is up in glTF. `points` must not be empty, since both iterators are
// dereferenced.
inline double Height(const std::vector<Vec3>& points) {
  const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                               [](const Vec3& a, const Vec3& b) { return a[1] < b[1]; });
  return (*high)[1] - (*low)[1];
}

// Runs the program on `file` as the export says it sampled each animation
// and compares every sample; returns the figure's height in metres.
inline double ExpectPosesMatch(const std::string& file, const tinygltf::Model& gltf, double metres) {
  double height = 0;
  for (std::size_t a = 0; a < gltf.animations.size(); ++a) {
    const tinygltf::Value& extras = gltf.animations[a].extras;
    const auto anim = static_cast<std::int16_t>(extras.Get("marionette_animation").GetNumberAsInt());
    const auto step = static_cast<float>(extras.Get("marionette_step").GetNumberAsDouble());
    const int first_step = extras.Get("marionette_first_step").GetNumberAsInt();
    // State and model are renewed for every animation, so nothing is left over from the one
    // before. The order matters: the split works on the loaded meshes, and UpdateAnimation
    // advances what StartAnimation began.
    ResetProgramState();
    PlayStates[kCharacterSlot] = LoadModel(file, kCharacterSlot);
    for (const std::int16_t mesh : kSplitMeshes) SplitTexCoords(kCharacterSlot, mesh);
    StartAnimation(kCharacterSlot, kCharacterSlot, anim, 0);
    // Makes the calls that come before the first exported sample. With a first step of 3 it makes
    // two, and the third call, in the loop below, gives sample 0.
    for (int call = 1; call < first_step; ++call) UpdateAnimation(kCharacterSlot, kCharacterSlot, step);
    const std::size_t keys = gltf.accessors[static_cast<std::size_t>(gltf.animations[a].samplers[0].input)].count;
    for (std::size_t key = 0; key < keys; ++key) {
      UpdateAnimation(kCharacterSlot, kCharacterSlot, step);
      const Points points = PosedPoints(gltf, NodeWorlds(gltf, a, key), metres);
      // Taken once, from the first sample, with 0 meaning not yet measured. The tolerance grows
      // with the figure: at 1.8 m, 1e-4 of the height is 0.18 mm.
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
      // One bad sample ends the comparison, so a single error doesn't fill the output with the
      // samples after it.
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

inline Winding PartWinding(const tinygltf::Model& gltf, std::int16_t number) {
  const int node = PartNode(gltf, number);
  const tinygltf::Primitive& primitive = PartPrimitive(gltf, node);
  const std::vector<float> positions = Elements<float>(gltf, primitive.attributes.at("POSITION"));
  const std::vector<std::uint32_t> indices = IndexElements(gltf, primitive.indices);
  const Mat4 world = NodeWorlds(gltf, 0, 0)[static_cast<std::size_t>(node)];
  const auto corner = [&](std::uint32_t i) {
    return Apply(world, {positions[3u * i], positions[3u * i + 1], positions[3u * i + 2]});
  };
  Vec3 centre{};
  for (const std::uint32_t i : indices) {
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

// The sRGB byte a viewer shows for a linear 16-bit normalized value.
inline std::uint32_t SrgbByte(std::uint16_t linear) {
  const double l = linear / 65535.0;
  return static_cast<std::uint32_t>(std::lround(255 * (l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055)));
}

// The colour a viewer gives glTF vertex `v`, as the program's ARGB bytes.
inline std::uint32_t ShownColour(const std::vector<std::uint16_t>& rgba, std::uint32_t v) {
  const std::uint16_t* c = &rgba[4 * std::size_t{v}];
  return SrgbByte(c[0]) << 16 | SrgbByte(c[1]) << 8 | SrgbByte(c[2]) | std::uint32_t{c[3] / 257u} << 24;
}

// Each part's vertices, first the drawn ones in order (after the split); its
// triangles those the drawing hands over with two corners swapped, every
// corner at its drawn vertex's place and texture coordinates and, read as
// sRGB, in the colour the device shades the triangle with: its first vertex's.
inline void ExpectPartsAsDrawn(const tinygltf::Model& gltf, double metres) {
  const ModelRecord& model = Models[kCharacterSlot];
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const MeshHandOver drawn = HandOver(model.Meshes[model.Bones[number].MeshIndex]);
    const tinygltf::Primitive& primitive = PartPrimitive(gltf, PartNode(gltf, number));
    const auto positions = Elements<float>(gltf, primitive.attributes.at("POSITION"));
    const auto tex = Elements<float>(gltf, primitive.attributes.at("TEXCOORD_0"));
    const auto colours = Elements<std::uint16_t>(gltf, primitive.attributes.at("COLOR_0"));
    const auto indices = IndexElements(gltf, primitive.indices);
    ASSERT_GE(tex.size(), 2u * static_cast<std::size_t>(drawn.vertex_count));
    ASSERT_EQ(colours.size(), 2 * tex.size());
    ASSERT_EQ(positions.size() * 2, 3 * tex.size());
    const auto same_vertex = [&](std::uint32_t g, const D3DLVERTEX& vertex) {
      const Vec3 p = tool::gltf::ToGltf(D3DVECTOR{vertex.x, vertex.y, vertex.z}, metres);
      return tex[2 * g] == vertex.tu && tex[2 * g + 1] == vertex.tv && positions[3 * g] == static_cast<float>(p[0]) &&
             positions[3 * g + 1] == static_cast<float>(p[1]) && positions[3 * g + 2] == static_cast<float>(p[2]);
    };
    for (std::int32_t v = 0; v < drawn.vertex_count; ++v) {
      EXPECT_TRUE(same_vertex(static_cast<std::uint32_t>(v), drawn.vertices[v])) << "bone " << number << ", vertex " << v;
    }
    ASSERT_EQ(indices.size(), static_cast<std::size_t>(drawn.index_count));
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const std::size_t triangle = i / 3 * 3;
      const D3DLVERTEX& vertex = drawn.vertices[drawn.indices[triangle + tool::gltf::kCornerOrder[i % 3]]];
      ASSERT_LT(indices[i], tex.size() / 2);
      EXPECT_TRUE(same_vertex(indices[i], vertex)) << "bone " << number << ", index element " << i;
      EXPECT_EQ(ShownColour(colours, indices[i]), drawn.vertices[drawn.indices[triangle]].color)
          << "bone " << number << ", triangle " << i / 3 << ", corner " << i % 3;
    }
  }
}

// Each embedded picture decodes to the picture file of that name in `dir`.
inline void ExpectPicturesDecode(const tinygltf::Model& gltf, const std::string& dir) {
  for (const tinygltf::Image& image : gltf.images) {
    EXPECT_EQ(image.mimeType, "image/png");
    const platform::Bitmap decoded = platform::DecodePicture(image.name, ViewBytes(gltf, image.bufferView));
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
inline void ExpectJointNodes(const tinygltf::Model& gltf) {
  const ModelRecord& model = Models[kCharacterSlot];
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const tinygltf::Node& joint = gltf.nodes[static_cast<std::size_t>(number - 1)];
    EXPECT_EQ(joint.extras.Get("marionette_bone").GetNumberAsInt(), number);
    EXPECT_EQ(joint.name, model.Bones[number].Label);
    // A bone with parent 0 is a root and is listed by the scene; any other is listed among its
    // parent's children.
    const std::int16_t parent = model.Bones[number].Parent;
    const auto& above = parent == 0 ? gltf.scenes[0].nodes : gltf.nodes[static_cast<std::size_t>(parent - 1)].children;
    EXPECT_NE(std::find(above.begin(), above.end(), number - 1), above.end()) << "bone " << number;
  }
}

// The Khronos validator's report; passes when it has no error and no warning.
inline void ExpectValid(const std::string& glb) {
  // CMake leaves a value ending in NOTFOUND when it cannot find a program. The test then fails
  // instead of passing without a validation.
  ASSERT_EQ(std::string(MARIONETTE_NODE).find("NOTFOUND"), std::string::npos)
      << "node is missing: scripts/install-deps --tests installs it and the validator";
  const auto run = RunTool(MARIONETTE_NODE, {MARIONETTE_GLTF_VALIDATOR, glb});
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  std::printf("%s", run.output.c_str());
}

}  // namespace marionette::testing
