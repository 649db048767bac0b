/*
 * Pictures are read in two steps: while tinygltf parses, KeepPictureBytes only stores the encoded
 * bytes, and once the model is whole DecodeUsedPictures turns those that are needed into pixels.
 * Need is traced from node to mesh to material to texture to image, so a picture no node leads to
 * is never decoded. The as_is flag links the steps: set, it says the bytes arrived. A failing
 * picture adds a warning and the load goes on.
 */
#include "gltf_pictures.h"

#include <filesystem>
#include <new>
#include <set>

#include "core/errors.h"
#include "materials.h"
#include "platform/gdi/picture_reader.h"
#include "platform/surface_size.h"

namespace marionette::tool::import {
namespace {

// Decoded texels in all: four pictures of the largest size.
constexpr std::size_t kMostTexels = std::size_t{4} * platform::kMaxSurfaceSide * platform::kMaxSurfaceSide;

bool Exists(const std::vector<tinygltf::Image>& images, int image) {
  return image >= 0 && static_cast<std::size_t>(image) < images.size();
}

// The textures the base colours of the materials of the meshes show.
std::set<int> UsedTextures(const tinygltf::Model& model) {
  // A set, so a texture shared by several primitives, or by nodes showing the same mesh, gives one
  // entry and at most one warning.
  std::set<int> textures;
  for (const tinygltf::Node& node : model.nodes) {
    // Nodes without a mesh, such as joints, carry -1; the sign is tested before the cast to an
    // unsigned index.
    if (node.mesh < 0 || static_cast<std::size_t>(node.mesh) >= model.meshes.size()) continue;
    for (const tinygltf::Primitive& primitive : model.meshes[node.mesh].primitives) {
      const int texture = BaseColourTexture(model, primitive.material);
      if (texture >= 0 && static_cast<std::size_t>(texture) < model.textures.size()) textures.insert(texture);
    }
  }
  return textures;
}

// The images the used textures show; a warning for each that shows none the
// import can read (only a picture extension's, with no fallback).
std::set<int> UsedImages(const tinygltf::Model& model, std::vector<std::string>& warnings) {
  // Two textures showing the same image leave one entry, which keeps its texels from being counted
  // twice.
  std::set<int> images;
  for (const int texture : UsedTextures(model)) {
    const int image = TextureImage(model, texture);
    if (image >= 0) {
      images.insert(image);
      continue;
    }
    const tinygltf::ExtensionMap& extensions = model.textures[texture].extensions;
    const std::string by = extensions.empty() ? "" : " (only a " + extensions.begin()->first + " picture, which the import does not read)";
    warnings.push_back("texture " + std::to_string(texture) + " shows no picture" + by + "; its parts come out untextured");
  }
  return images;
}

// The picture's bytes: in its buffer view, which must lie within its buffer,
// or `read` from its uri by tinygltf. A FileError naming it when there are none.
std::span<const unsigned char> PictureBytes(const tinygltf::Model& model, const tinygltf::Image& image,
                                            const std::vector<unsigned char>& read, const std::string& name,
                                            const std::string& folder) {
  // The result is a view into the model's buffer or into `read`, so both must stay alive and
  // unchanged until the decoding is done.
  if (image.bufferView >= 0) {
    const tinygltf::BufferView& view = model.bufferViews[image.bufferView];
    const std::vector<unsigned char>& buffer = model.buffers[view.buffer].data;
    // The offset is compared first so that the subtraction cannot wrap. With a buffer of 100 bytes
    // and an offset of 40, a length of 60 passes and 70 is refused.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
      throw core::FileError(name, "its buffer view reaches outside its buffer");
    }
    return std::span(buffer).subspan(view.byteOffset, view.byteLength);
  }
  // Still false when tinygltf never handed this picture to KeepPictureBytes; the uri then serves
  // only to choose the message.
  if (image.as_is) return read;
  const bool exists = std::filesystem::exists(std::filesystem::path(folder) / image.uri);
  throw core::FileError(name, exists ? "its file cannot be read" : "its file cannot be found");
}

// Takes the size from the header and adds it to the caller's running total before decoding, so a
// picture past the bound is refused before its pixels are unpacked. The total keeps a refused
// picture's texels, so once the bound is passed the later ones are refused too.
platform::Bitmap Decode(const std::string& name, std::span<const unsigned char> bytes, std::size_t& texels) {
  const platform::PictureHeader header = platform::ReadPictureHeader(name, bytes);
  texels += static_cast<std::size_t>(header.width) * header.height;
  if (texels > kMostTexels) {
    throw core::FileError(name, "takes the pictures past " + std::to_string(kMostTexels) + " texels in all");
  }
  return platform::DecodePicture(name, bytes);
}

// The bytes are copied before the size is set: if the copy runs out of memory, the image still has
// the zero width and height DecodeUsedPictures gave it. A 2 by 2 bitmap becomes 16 bytes, four for
// each texel.
void SetPixels(tinygltf::Image& image, const platform::Bitmap& bitmap) {
  const auto* rgba = reinterpret_cast<const unsigned char*>(bitmap.pixels.data());
  image.image.assign(rgba, rgba + bitmap.pixels.size() * sizeof(platform::Rgba8));
  image.width = bitmap.width;
  image.height = bitmap.height;
  image.component = 4;
  image.bits = 8;
  image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
}

}  // namespace

// With five images, a source of 0 and a WebP source of 3 the answer is 3; a WebP source of 9 does
// not exist, so it falls back to 0.
int TextureImage(const tinygltf::Model& model, int texture) {
  if (texture < 0 || static_cast<std::size_t>(texture) >= model.textures.size()) return -1;
  const tinygltf::Texture& source = model.textures[texture];
  const auto webp = source.extensions.find("EXT_texture_webp");
  if (webp != source.extensions.end() && webp->second.Has("source") && webp->second.Get("source").IsInt()) {
    const int image = webp->second.Get("source").Get<int>();
    if (Exists(model.images, image)) return image;
  }
  return Exists(model.images, source.source) ? source.source : -1;
}

namespace {

// "image 2 \"wood.png\"": the image's number, and its name or file for messages.
std::string ImageName(const tinygltf::Model& model, int image) {
  std::string name = "image " + std::to_string(image);
  if (!Exists(model.images, image)) return name;
  const tinygltf::Image& source = model.images[image];
  // A data uri holds the picture itself as text, so it is kept out of the message.
  const bool file = !source.uri.empty() && source.uri.rfind("data:", 0) != 0;
  if (!source.name.empty()) return name + " \"" + source.name + "\"";
  return file ? name + " \"" + source.uri + "\"" : name;
}

}  // namespace

bool KeepPictureBytes(tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* bytes,
                      int size, void*) {
  // A buffer view's bytes stay in their buffer; they are looked at when used.
  if (image->bufferView < 0) image->image.assign(bytes, bytes + size);
  image->as_is = true;
  return true;
}

void DecodeUsedPictures(tinygltf::Model& model, const std::string& folder, std::vector<std::string>& warnings) {
  const std::set<int> used = UsedImages(model, warnings);
  std::size_t texels = 0;
  for (int index = 0; index < static_cast<int>(model.images.size()); ++index) {
    tinygltf::Image& image = model.images[index];
    std::vector<unsigned char> read;
    // Moves the encoded bytes out, leaving the image empty unless SetPixels fills it; the bytes of
    // unused pictures are freed at the end of this turn of the loop.
    read.swap(image.image);
    image.width = image.height = 0;
    if (used.count(index) > 0) {
      const std::string name = ImageName(model, index);
      try {
        SetPixels(image, Decode(name, PictureBytes(model, image, read, name, folder), texels));
      } catch (const core::FileError& fault) {
        warnings.push_back(std::string(fault.what()) + "; its parts come out untextured");
      } catch (const std::bad_alloc&) {
        warnings.push_back(name + ": not enough memory to decode it; its parts come out untextured");
      }
    }
    // Cleared only after PictureBytes has looked at it: from here on the image holds pixels or
    // nothing, no longer encoded bytes.
    image.as_is = false;
  }
}

}  // namespace marionette::tool::import
