#pragma once
// The glTF file's pictures, decoded by the program's one picture reader:
// only the base colour (or diffuse) pictures of the materials its meshes
// use, each at most once. A picture that cannot be found or read is a warning, and the
// parts that show it come out untextured.
#include <tiny_gltf.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace marionette::tool::import {

// The image a texture shows: EXT_texture_webp's where it names one, else
// the texture's own source, which is also the fallback of the picture
// extensions the import does not read (KHR_texture_basisu,
// MSFT_texture_dds, ...); -1 for none.
int TextureImage(const tinygltf::Model& model, int texture);

// tinygltf's image loader: keeps each picture's bytes as they are
// (`as_is`), within its buffer, for DecodeUsedPictures.
bool KeepPictureBytes(tinygltf::Image* image, int index, std::string* error, std::string* warning, int width,
                      int height, const unsigned char* bytes, int size, void* model);

// Replaces the bytes of each picture a used material's base colour shows
// with its 8-bit RGBA pixels, and drops every other picture's bytes. A
// picture that is missing, cannot be decoded, or would take the decoded
// texels past the bound is left empty with a warning naming it and why.
void DecodeUsedPictures(tinygltf::Model& model, const std::string& folder, std::vector<std::string>& warnings);

}  // namespace marionette::tool::import
