/*
 * Compares the names a model lists as required with a fixed table and throws at the first one
 * outside it, quoting that name in a form fit for one line of a message.
 */
#include "required_extensions.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/errors.h"

namespace marionette::tool::import {
namespace {

// The size is written by hand: a name added without raising it does not compile, and too large a
// size would leave empty entries that match an empty extension name.
constexpr std::array<std::string_view, 21> kTaken = {
    // read
    "KHR_mesh_quantization", "KHR_texture_transform", "KHR_draco_mesh_compression", "EXT_meshopt_compression",
    "EXT_texture_webp", "KHR_materials_pbrSpecularGlossiness",
    // lighting only
    "KHR_materials_unlit", "KHR_materials_emissive_strength", "KHR_materials_ior", "KHR_materials_specular",
    "KHR_materials_clearcoat", "KHR_materials_sheen", "KHR_materials_transmission", "KHR_materials_volume",
    "KHR_materials_iridescence", "KHR_materials_anisotropy", "KHR_materials_dispersion",
    "KHR_materials_diffuse_transmission", "KHR_lights_punctual",
    // what the file says of itself
    "KHR_xmp_json_ld", "KHR_materials_variants"};

// The name as one short line: a file may hold anything there.
std::string Printable(const std::string& name) {
  constexpr std::size_t kLongest = 64;
  std::string shown = name.substr(0, kLongest);
  for (char& c : shown) {
    // Where char is signed, bytes from 0x80 up, as in UTF-8 letters, would be negative without the
    // cast and turn into question marks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return name.size() > kLongest ? shown + "..." : shown;
}

}  // namespace

void CheckRequiredExtensions(const tinygltf::Model& model, const std::string& path) {
  for (const std::string& extension : model.extensionsRequired) {
    if (std::find(kTaken.begin(), kTaken.end(), extension) == kTaken.end()) {
      throw core::FileError(path, "requires the glTF extension \"" + Printable(extension) + "\", which the import does not take");
    }
  }
}

}  // namespace marionette::tool::import
