/*
 * Reads numbers out of a glTF file's accessors as doubles, and words the errors that name an
 * accessor or a node. Accessors::Read checks the number and type, then on first use calls Load,
 * which checks the byte ranges before Component decodes each number; the result is kept by
 * accessor number. The running total in numbers_ bounds what one Accessors object takes in. It
 * refers to the model and path without copying them, so both must outlive it.
 */
#include "gltf_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace marionette::tool::import {
namespace {

// One component at `bytes`, normalised when the accessor says so.
double Component(const std::uint8_t* bytes, int type, bool normalized) {
  // The argument only chooses the type. Copying the bytes avoids a misaligned read, since a
  // component may start at any address.
  auto read = [bytes](auto value) {
    std::memcpy(&value, bytes, sizeof value);
    return value;
  };
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return read(float{});
    // A normalised byte of 51 reads as 0.2, a plain one as 51.
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return read(std::uint8_t{}) / (normalized ? 255.0 : 1.0);
    case TINYGLTF_COMPONENT_TYPE_BYTE: return std::max(-1.0, read(std::int8_t{}) / (normalized ? 127.0 : 1.0));
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return read(std::uint16_t{}) / (normalized ? 65535.0 : 1.0);
    case TINYGLTF_COMPONENT_TYPE_SHORT: return std::max(-1.0, read(std::int16_t{}) / (normalized ? 32767.0 : 1.0));
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return read(std::uint32_t{});
    default: return read(std::int32_t{});
  }
}

bool IsUnsignedInteger(int component_type) {
  return component_type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
         component_type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
         component_type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
}

}  // namespace

glm::dvec4 Elements::Vec4(std::size_t element) const {
  return {At(element, 0), At(element, 1), At(element, 2), components > 3 ? At(element, 3) : 1.0};
}

glm::dmat4 Elements::Mat4(std::size_t element) const {
  glm::dmat4 m;
  for (int column = 0; column < 4; ++column) {
    // Numbers 12 to 14 of an element thus land in m[3], the translation.
    for (int row = 0; row < 4; ++row) m[column][row] = At(element, 4 * column + row);
  }
  return m;
}

core::FileError Accessors::Fault(int accessor, const std::string& cause) const {
  return core::FileError(path_, "accessor " + std::to_string(accessor) + " " + cause);
}

const Elements& Accessors::Read(int accessor_index, std::initializer_list<int> types) {
  if (accessor_index < 0 || static_cast<std::size_t>(accessor_index) >= model_.accessors.size()) {
    throw Fault(accessor_index, "does not exist");
  }
  const tinygltf::Accessor& accessor = model_.accessors[accessor_index];
  // The type is checked before the stored results are looked up, so a second read that expects
  // another type is refused too.
  if (std::find(types.begin(), types.end(), accessor.type) == types.end()) {
    throw Fault(accessor_index, "holds elements of another type than the import reads there");
  }
  auto found = read_.find(accessor_index);
  // A map does not move its entries when it grows, so references returned earlier stay valid. If
  // Load throws, nothing is stored.
  if (found == read_.end()) found = read_.emplace(accessor_index, Load(accessor_index)).first;
  return found->second;
}

std::vector<std::uint32_t> Accessors::Indices(int accessor) {
  const Elements& elements = Read(accessor, {TINYGLTF_TYPE_SCALAR});
  // Read has already refused a number outside the list, so indexing the accessors is in range
  // here. Normalised values are refused because they were scaled to fractions.
  if (!IsUnsignedInteger(model_.accessors[accessor].componentType) || model_.accessors[accessor].normalized) {
    throw Fault(accessor, "holds indices that are not unsigned integers");
  }
  // A double holds each 32-bit integer exactly, so converting back loses nothing.
  return {elements.values.begin(), elements.values.end()};
}

Elements Accessors::Load(int accessor_index) {
  const tinygltf::Accessor& accessor = model_.accessors[accessor_index];
  if (accessor.sparse.isSparse) throw Fault(accessor_index, "is sparse, which the import does not read");
  const int components = tinygltf::GetNumComponentsInType(accessor.type);
  const int component_size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
  // tinygltf gives -1 for types it does not know, which must not reach the size sums below.
  if (components <= 0 || component_size <= 0) throw Fault(accessor_index, "has no known type");
  // This limit comes before the multiplications by the count, which keeps those products small.
  if (accessor.count > kMostElements) {
    throw Fault(accessor_index, "holds " + std::to_string(accessor.count) + " elements; the import takes at most " +
                                    std::to_string(kMostElements));
  }
  // Counted before any memory is taken, and also for accessors without a buffer view, whose count
  // no data would bound. 1000 elements of three components add 3000. A repeated Read does not
  // count again, as the stored result is used.
  numbers_ += accessor.count * components;
  if (numbers_ > kMostNumbers) {
    throw Fault(accessor_index, "takes the numbers read past " + std::to_string(kMostNumbers) + ", more than any figure the import takes holds");
  }
  Elements elements;
  elements.components = components;
  if (accessor.bufferView < 0) {  // no data: all zero, as glTF says
    elements.values.assign(accessor.count * components, 0.0);
    return elements;
  }
  if (static_cast<std::size_t>(accessor.bufferView) >= model_.bufferViews.size()) {
    throw Fault(accessor_index, "names buffer view " + std::to_string(accessor.bufferView) + ", which does not exist");
  }
  const tinygltf::BufferView& view = model_.bufferViews[accessor.bufferView];
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size()) {
    throw Fault(accessor_index, "lies in buffer " + std::to_string(view.buffer) + ", which does not exist");
  }
  const std::vector<unsigned char>& buffer = model_.buffers[view.buffer].data;
  // For a view without a stride of its own this is the packed element size; tinygltf returns -1
  // when the stride does not fit the component.
  const int stride = accessor.ByteStride(view);
  const std::size_t element_size = static_cast<std::size_t>(component_size) * components;
  // Each length is bounded before anything is added to it, so no sum wraps
  // (the count is bounded above and the stride is an int).
  const std::size_t size = buffer.size();
  if (view.byteOffset > size || view.byteLength > size - view.byteOffset) {
    throw Fault(accessor_index, "lies in buffer view " + std::to_string(accessor.bufferView) + ", which reaches outside its buffer");
  }
  // Has to come before the cast below, which would turn a negative stride into a huge number.
  if (stride <= 0) throw Fault(accessor_index, "has a stride that does not fit its elements");
  // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at stride
  // 16 reach 2 * 16 + 12 = 44, not 48. An empty accessor is handled apart, because count - 1 would
  // wrap.
  const std::size_t reach = accessor.count == 0 ? 0 : (accessor.count - 1) * static_cast<std::size_t>(stride) + element_size;
  if (accessor.byteOffset > view.byteLength || reach > view.byteLength - accessor.byteOffset) {
    throw Fault(accessor_index, "reaches outside its buffer view");
  }
  // Both offsets have passed their checks, so the start and the whole reach lie inside the buffer.
  const std::size_t start = view.byteOffset + accessor.byteOffset;
  elements.values.reserve(accessor.count * components);
  for (std::size_t element = 0; element < accessor.count; ++element) {
    for (int component = 0; component < components; ++component) {
      // The stride steps over data interleaved with this accessor's: at stride 24, element 2
      // begins 48 bytes after the start.
      const std::uint8_t* bytes = buffer.data() + start + element * stride + component * component_size;
      const double value = Component(bytes, accessor.componentType, accessor.normalized);
      // Refusing infinities and NaN here means that users of Elements need not test for them.
      if (!std::isfinite(value)) throw Fault(accessor_index, "holds a number that is not finite (element " + std::to_string(element) + ")");
      elements.values.push_back(value);
    }
  }
  return elements;
}

std::string NodeName(const tinygltf::Model& model, int node) {
  // A number outside the node list, such as -1, is also accepted and gives "node -1", so an error
  // about a bad reference can still be worded.
  const bool named = node >= 0 && static_cast<std::size_t>(node) < model.nodes.size() && !model.nodes[node].name.empty();
  return named ? "node \"" + model.nodes[node].name + "\"" : "node " + std::to_string(node);
}

core::FileError NodeError(const std::string& path, const tinygltf::Model& model, int node, const std::string& cause) {
  // The cause follows the node after a colon, as in: node "arm": cause.
  return core::FileError(path, NodeName(model, node) + ": " + cause);
}

}  // namespace marionette::tool::import
