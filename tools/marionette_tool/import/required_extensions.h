#pragma once
// The glTF extensions a file may require of the import: those it reads
// (quantized and compressed meshes, texture transforms, WebP pictures, the
// specular-glossiness diffuse colour) and those it may ignore because they
// only change the lighting, which the program's drawing decides.
#include <tiny_gltf.h>

#include <string>

namespace marionette::tool::import {

// Raises FileError naming the first extension in `extensionsRequired` that
// is not taken.
void CheckRequiredExtensions(const tinygltf::Model& model, const std::string& path);

}  // namespace marionette::tool::import
