#pragma once
// Decodes what a glTF file holds compressed, in place of the data the file's
// accessors and buffer views would hold: EXT_meshopt_compression's buffer
// views with meshoptimizer, KHR_draco_mesh_compression's primitives with
// Draco. The decoded data goes into buffers of its own, and the views and
// accessors are pointed at it, so that the rest of the import reads it as
// any other.
#include <tiny_gltf.h>

#include <cstddef>
#include <string>
#include <vector>

namespace marionette::tool::import {

// Decoded bytes in all: as many as the largest file the import reads.
inline constexpr std::size_t kMostDecodedBytes = std::size_t{256} << 20;

// Raises FileError naming the buffer view, primitive or accessor whose data
// cannot be decoded, or would decode to more than the import reads.
void DecodeCompressedData(tinygltf::Model& model, const std::string& path);

// Each raises FileError as above; `decoded` counts the bytes decoded so far.
void DecodeMeshoptViews(tinygltf::Model& model, const std::string& path, std::size_t& decoded);
void DecodeDracoPrimitives(tinygltf::Model& model, const std::string& path, std::size_t& decoded);

// Adds `bytes` as a buffer of its own; returns its number.
int AddBuffer(tinygltf::Model& model, std::vector<unsigned char> bytes);

}  // namespace marionette::tool::import
