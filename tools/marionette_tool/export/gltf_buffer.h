#pragma once
// The binary chunk of a .glb being built: buffer 0 of the glTF model, its
// views and the accessors that read them.
#include <tiny_gltf.h>

#include <cstdint>
#include <span>
#include <vector>

namespace marionette::tool::gltf {

class GltfBuffer {
 public:
  // Adds buffer 0 to `gltf`, which must outlive this.
  explicit GltfBuffer(tinygltf::Model& gltf);

  // A view of `bytes` appended at a 4-byte boundary, for `target`
  // (TINYGLTF_TARGET_*, or 0 for none).
  int View(std::span<const std::uint8_t> bytes, int target);
  // An accessor of float elements of `type` (TINYGLTF_TYPE_*), with their
  // bounds; `values` holds at least one element.
  int Floats(std::span<const float> values, int type, int target);
  // Linear RGBA colours, four unsigned 16-bit normalized values a vertex.
  int Colours(std::span<const std::uint16_t> rgba);
  // Triangle indices, 16-bit when every one is below 65535 (glTF's restart
  // value, never an index), else 32-bit.
  int Indices(std::span<const std::uint32_t> indices);

 private:
  int Accessor(int view, int component_type, int type, std::size_t count);

  tinygltf::Model& gltf_;
};

}  // namespace marionette::tool::gltf
