/*
 * Packs vertex and index arrays into one binary buffer of a glTF model. View appends an array's
 * bytes, Accessor describes their element type and count, and the caller gets the accessor's index
 * back. View writes to buffer 0, so the model must come in without buffers for that to be the one
 * the constructor adds.
 */
#include "gltf_buffer.h"

#include <algorithm>

namespace marionette::tool::gltf {
namespace {

int LastIndex(std::size_t size) { return static_cast<int>(size) - 1; }

template <class T>
std::span<const std::uint8_t> Bytes(std::span<const T> values) {
  return {reinterpret_cast<const std::uint8_t*>(values.data()), values.size_bytes()};
}

}  // namespace

GltfBuffer::GltfBuffer(tinygltf::Model& gltf) : gltf_(gltf) { gltf_.buffers.emplace_back(); }

int GltfBuffer::View(std::span<const std::uint8_t> bytes, int target) {
  std::vector<unsigned char>& data = gltf_.buffers[0].data;
  // Pads with zeros to a multiple of 4, since glTF wants offsets aligned to the component size:
  // after three 16-bit indices (6 bytes) the next view starts at 8.
  data.resize((data.size() + 3) / 4 * 4);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = data.size();
  view.byteLength = bytes.size();
  view.target = target;
  data.insert(data.end(), bytes.begin(), bytes.end());
  gltf_.bufferViews.push_back(view);
  return LastIndex(gltf_.bufferViews.size());
}

int GltfBuffer::Accessor(int view, int component_type, int type, std::size_t count) {
  tinygltf::Accessor accessor;
  accessor.bufferView = view;
  accessor.componentType = component_type;
  accessor.type = type;
  accessor.count = count;
  gltf_.accessors.push_back(accessor);
  return LastIndex(gltf_.accessors.size());
}

int GltfBuffer::Floats(std::span<const float> values, int type, int target) {
  const auto width = static_cast<std::size_t>(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type)));
  const int index = Accessor(View(Bytes(values), target), TINYGLTF_COMPONENT_TYPE_FLOAT, type,
                             values.size() / width);
  tinygltf::Accessor& accessor = gltf_.accessors.back();
  // The first element seeds both bounds, so `values` must hold at least one. After that i % width
  // picks the component: with width 3, value 7 is the y of the third vertex.
  accessor.minValues.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(width));
  accessor.maxValues = accessor.minValues;
  for (std::size_t i = width; i < values.size(); ++i) {
    accessor.minValues[i % width] = std::min<double>(accessor.minValues[i % width], values[i]);
    accessor.maxValues[i % width] = std::max<double>(accessor.maxValues[i % width], values[i]);
  }
  return index;
}

int GltfBuffer::Colours(std::span<const std::uint16_t> rgba) {
  const int index = Accessor(View(Bytes(rgba), TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                             TINYGLTF_TYPE_VEC4, rgba.size() / 4);
  // Readers then map 0 to 65535 onto 0.0 to 1.0.
  gltf_.accessors.back().normalized = true;
  return index;
}

int GltfBuffer::Indices(std::span<const std::uint32_t> indices) {
  // 0xFFFF itself is left out because glTF reserves the largest index of a type for primitive
  // restart: 65534 still fits 16 bits, 65535 makes the whole list 32-bit.
  if (std::all_of(indices.begin(), indices.end(), [](std::uint32_t i) { return i < 0xFFFF; })) {
    // A local is enough here, as View copies the bytes into the buffer.
    const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
    return Accessor(View(Bytes(std::span<const std::uint16_t>(narrow)), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, indices.size());
  }
  return Accessor(View(Bytes(indices), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                  TINYGLTF_TYPE_SCALAR, indices.size());
}

}  // namespace marionette::tool::gltf
