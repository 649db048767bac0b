#include "gltf_file.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "core/errors.h"
#include "core/file_format.h"
#include "core/read_whole_file.h"

namespace marionette::tool::import {
namespace {

// Larger than any figure of 20 parts of 32,767 vertices with its pictures.
constexpr std::size_t kMaxGltfBytes = std::size_t{256} << 20;

bool IsBinaryGltf(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

// A file that begins as another known format does is named as that format
// instead of getting the JSON parser's complaint about its first byte.
void RefuseOtherFormats(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const auto format = core::KnownFormat(bytes);
  if (format && !IsBinaryGltf(bytes) && bytes.front() != '{') {
    throw core::FileError(path, std::string("not a glTF file (it is ") + *format + ")");
  }
}

// tinygltf's messages end in newlines and may hold several: one line for ours.
std::string OneLine(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

// One component at `bytes`, normalised when the accessor says so.
double Component(const std::uint8_t* bytes, int type, bool normalized) {
  auto read = [bytes](auto value) {
    std::memcpy(&value, bytes, sizeof value);
    return value;
  };
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return read(float{});
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return read(std::uint8_t{}) / (normalized ? 255.0 : 1.0);
    case TINYGLTF_COMPONENT_TYPE_BYTE: return std::max(-1.0, read(std::int8_t{}) / (normalized ? 127.0 : 1.0));
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return read(std::uint16_t{}) / (normalized ? 65535.0 : 1.0);
    case TINYGLTF_COMPONENT_TYPE_SHORT: return std::max(-1.0, read(std::int16_t{}) / (normalized ? 32767.0 : 1.0));
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return read(std::uint32_t{});
    default: return read(std::int32_t{});
  }
}

}  // namespace

// The binary or the JSON form, told apart by the first bytes, whatever the
// file's name; a .gltf's other files are looked for beside it.
tinygltf::Model LoadGltf(const std::string& path) {
  const std::vector<std::uint8_t> bytes = core::ReadWholeFile(path, kMaxGltfBytes);
  RefuseOtherFormats(path, bytes);
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const auto size = static_cast<unsigned int>(bytes.size());
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string error, warning;
  const bool loaded =
      IsBinaryGltf(bytes)
          ? loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), size, folder)
          : loader.LoadASCIIFromString(&model, &error, &warning,
                                       reinterpret_cast<const char*>(bytes.data()), size, folder);
  if (!loaded) throw core::FileError(path, error.empty() ? "not a glTF 2.0 file" : OneLine(error));
  return model;
}

glm::dvec4 Elements::Vec4(std::size_t element) const {
  return {At(element, 0), At(element, 1), At(element, 2), components > 3 ? At(element, 3) : 1.0};
}

glm::dmat4 Elements::Mat4(std::size_t element) const {
  glm::dmat4 m;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) m[column][row] = At(element, 4 * column + row);
  }
  return m;
}

Elements ReadElements(const tinygltf::Model& model, int accessor_index, const std::string& path) {
  if (accessor_index < 0 || accessor_index >= static_cast<int>(model.accessors.size())) {
    throw core::FileError(path, "accessor " + std::to_string(accessor_index) + " does not exist");
  }
  const tinygltf::Accessor& accessor = model.accessors[accessor_index];
  if (accessor.sparse.isSparse) {
    throw core::FileError(path, "accessor " + std::to_string(accessor_index) + " is sparse, which the import does not read");
  }
  Elements elements;
  elements.components = tinygltf::GetNumComponentsInType(accessor.type);
  if (accessor.bufferView < 0) {  // no data: all zero, as glTF says
    elements.values.assign(accessor.count * elements.components, 0.0);
    return elements;
  }
  const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
  const std::vector<unsigned char>& buffer = model.buffers.at(view.buffer).data;
  const int component_size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
  const int stride = accessor.ByteStride(view);
  const std::size_t element_size = static_cast<std::size_t>(component_size) * elements.components;
  const std::size_t start = view.byteOffset + accessor.byteOffset;
  const std::size_t end = accessor.count == 0 ? start : start + (accessor.count - 1) * stride + element_size;
  if (component_size <= 0 || stride <= 0 || elements.components <= 0 || end > view.byteOffset + view.byteLength ||
      end > buffer.size()) {
    throw core::FileError(path, "accessor " + std::to_string(accessor_index) + " reaches outside its buffer");
  }
  elements.values.reserve(accessor.count * elements.components);
  for (std::size_t element = 0; element < accessor.count; ++element) {
    for (int component = 0; component < elements.components; ++component) {
      const std::uint8_t* bytes = buffer.data() + start + element * stride + component * component_size;
      elements.values.push_back(Component(bytes, accessor.componentType, accessor.normalized));
    }
  }
  return elements;
}

std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& model, int accessor, const std::string& path) {
  const Elements elements = ReadElements(model, accessor, path);
  return {elements.values.begin(), elements.values.end()};
}

std::string NodeName(const tinygltf::Model& model, int node) {
  const std::string& name = model.nodes[node].name;
  return name.empty() ? "node " + std::to_string(node) : "node \"" + name + "\"";
}

core::FileError NodeError(const std::string& path, const tinygltf::Model& model, int node, const std::string& cause) {
  return core::FileError(path, NodeName(model, node) + ": " + cause);
}

}  // namespace marionette::tool::import
