/*
 * Decodes meshopt views first, then Draco primitives, under one running byte count that limits
 * both together; AddBuffer appends their output as new buffers.
 */
#include "compressed_meshes.h"

namespace marionette::tool::import {

void DecodeCompressedData(tinygltf::Model& model, const std::string& path) {
  std::size_t decoded = 0;
  DecodeMeshoptViews(model, path, decoded);
  DecodeDracoPrimitives(model, path, decoded);
}

int AddBuffer(tinygltf::Model& model, std::vector<unsigned char> bytes) {
  model.buffers.emplace_back().data = std::move(bytes);
  return static_cast<int>(model.buffers.size()) - 1;
}

}  // namespace marionette::tool::import
