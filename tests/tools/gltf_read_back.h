/*
 * Loads a .glb and works out what a viewer would show of it, independently of the code that wrote
 * it. Numbers travel from a buffer through a view and an accessor into plain vectors, and
 * NodeWorlds puts an animation's values at one key in place of the nodes' own before multiplying
 * down the tree. Matrices are column-major and act on column vectors throughout, so a parent
 * stands on the left of its child. Nothing is cached: each call reads the loaded model again and
 * returns its own copy.
 */
#pragma once
// A .glb read back with tinygltf, and what a viewer computes of it: the
// accessors' elements, each node's world matrix at an animation's keyframe.
#include <tiny_gltf.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "gltf_axes.h"

namespace marionette::testing {

using tool::gltf::Mat4;
using tool::gltf::Vec3;

// Pictures are kept as their bytes, to be decoded by the test.
inline bool KeepPictureBytes(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                             const unsigned char*, int, void*) {
  // True tells tinygltf that the picture was accepted; false would make the whole load fail.
  return true;
}

// Throws on failure, with the path in the message, so a test never goes on with a half-read model.
// Warnings are dropped.
inline tinygltf::Model ReadGlb(const std::string& path) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(KeepPictureBytes, nullptr);
  tinygltf::Model gltf;
  std::string error, warning;
  if (!loader.LoadBinaryFromFile(&gltf, &error, &warning, path)) {
    throw std::runtime_error(path + ": " + error);
  }
  return gltf;
}

// The view's offset counts from the start of its buffer; an accessor's own offset is added later,
// by Elements.
inline std::vector<std::uint8_t> ViewBytes(const tinygltf::Model& gltf, int view_index) {
  const tinygltf::BufferView& view = gltf.bufferViews[static_cast<std::size_t>(view_index)];
  const auto& data = gltf.buffers[static_cast<std::size_t>(view.buffer)].data;
  const auto first = data.begin() + static_cast<std::ptrdiff_t>(view.byteOffset);
  return {first, first + static_cast<std::ptrdiff_t>(view.byteLength)};
}

// The elements of a tightly packed accessor, as T.
template <class T>
std::vector<T> Elements(const tinygltf::Model& gltf, int accessor_index) {
  const tinygltf::Accessor& accessor = gltf.accessors[static_cast<std::size_t>(accessor_index)];
  const std::vector<std::uint8_t> bytes = ViewBytes(gltf, accessor.bufferView);
  // Counts single numbers, not elements: 8 positions of type VEC3 give 24 floats.
  const std::size_t count =
      accessor.count * static_cast<std::size_t>(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)));
  std::vector<T> values(count);
  // T has to match the accessor's component type, since the bytes are copied without conversion. A
  // stride in the view is not looked at, hence the need for tight packing.
  std::memcpy(values.data(), bytes.data() + accessor.byteOffset, count * sizeof(T));
  return values;
}

// The elements of an index accessor, of whichever width it has.
inline std::vector<std::uint32_t> IndexElements(const tinygltf::Model& gltf, int accessor_index) {
  const int width = gltf.accessors[static_cast<std::size_t>(accessor_index)].componentType;
  if (width == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) return Elements<std::uint32_t>(gltf, accessor_index);
  // Every other width is read as 16 bits, so an accessor of 8-bit indices must not be passed.
  const std::vector<std::uint16_t> narrow = Elements<std::uint16_t>(gltf, accessor_index);
  return {narrow.begin(), narrow.end()};
}

// The product applies b first and then a. Row r of column c lies at 4 * c + r.
inline Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 m{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k < 4; ++k) m[4 * c + r] += a[4 * k + r] * b[4 * c + k];
    }
  }
  return m;
}

// Takes p as a point, so the translation in elements 12 to 14 is added; a direction would need it
// left out.
inline Vec3 Apply(const Mat4& m, const Vec3& p) {
  Vec3 q{};
  for (int r = 0; r < 3; ++r) q[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
  return q;
}

// Translation times rotation (x, y, z, w) times scale, as glTF composes them.
inline Mat4 Compose(const std::vector<double>& t, const std::vector<double>& q, const std::vector<double>& s) {
  // tinygltf leaves these vectors empty when a node does not give them, which stands for no turn,
  // unit scale and no shift.
  const double x = q.empty() ? 0 : q[0], y = q.empty() ? 0 : q[1], z = q.empty() ? 0 : q[2],
               w = q.empty() ? 1 : q[3];
  const Vec3 scale = s.empty() ? Vec3{1, 1, 1} : Vec3{s[0], s[1], s[2]};
  const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                          {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                          {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
  Mat4 m{};
  for (int row = 0; row < 3; ++row) {
    // Scaling whole columns of the rotation puts the scale first, along the node's own axes.
    for (int column = 0; column < 3; ++column) m[4 * column + row] = r[row][column] * scale[static_cast<std::size_t>(column)];
    m[12 + row] = t.empty() ? 0 : t[static_cast<std::size_t>(row)];
  }
  m[15] = 1;
  return m;
}

// Every node's world matrix at keyframe `key` of animation `anim` (its
// channels' outputs there replace the nodes' own translation and rotation).
inline std::vector<Mat4> NodeWorlds(const tinygltf::Model& gltf, std::size_t anim, std::size_t key) {
  std::vector<std::vector<double>> translations, rotations;
  for (const auto& node : gltf.nodes) {
    translations.push_back(node.translation);
    rotations.push_back(node.rotation);
  }
  const tinygltf::Animation& animation = gltf.animations[anim];
  for (const auto& channel : animation.channels) {
    const int output = animation.samplers[static_cast<std::size_t>(channel.sampler)].output;
    const std::vector<float> values = Elements<float>(gltf, output);
    const std::size_t width = channel.target_path == "rotation" ? 4 : 3;
    auto& target = (channel.target_path == "rotation" ? rotations : translations)[static_cast<std::size_t>(channel.target_node)];
    // Key 2 of a rotation takes values 8 to 11. The same key is used for each channel, so it must
    // be in range for all their outputs.
    target.assign(values.begin() + static_cast<std::ptrdiff_t>(key * width),
                  values.begin() + static_cast<std::ptrdiff_t>((key + 1) * width));
  }
  std::vector<Mat4> worlds(gltf.nodes.size());
  // A lambda cannot name itself, so it is passed in as self. A node's world is stored before its
  // children are visited, because they multiply onto it.
  const auto visit = [&](const auto& self, int node, const Mat4& parent) -> void {
    const auto n = static_cast<std::size_t>(node);
    worlds[n] = Multiply(parent, Compose(translations[n], rotations[n], gltf.nodes[n].scale));
    for (const int child : gltf.nodes[n].children) self(self, child, worlds[n]);
  };
  const Mat4 identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Only nodes reached from the first scene are placed; others keep a matrix of zeros.
  for (const int root : gltf.scenes[0].nodes) visit(visit, root, identity);
  return worlds;
}

}  // namespace marionette::testing
