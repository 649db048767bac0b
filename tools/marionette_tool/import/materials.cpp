/*
 * Reduces a glTF material to a colour factor, an image and the way its texture coordinates are
 * read. MaterialOf and BaseColourTexture both choose the texture through BaseReference, so they
 * agree on which one gives the colour. Values that are missing or of the wrong type fall back to
 * defaults instead of raising an error. The image is set only once its pixels are known to be
 * there, and the coordinate set, wrap modes and transform follow it.
 */
#include "materials.h"

#include <cmath>
#include <string>

#include "gltf_pictures.h"

namespace marionette::tool::import {
namespace {

constexpr const char* kSpecularGlossiness = "KHR_materials_pbrSpecularGlossiness";
constexpr const char* kTextureTransform = "KHR_texture_transform";

// A texture reference as the import reads it, from either form tinygltf gives.
struct TextureReference {
  int texture = -1;
  int tex_coord = 0;
  // Points into the model's own extension data, so it is good only while the model stays
  // unchanged.
  const tinygltf::Value* transform = nullptr;
};

// Null stands for both a missing key and a value that is no object; the readers below take null,
// so lookups can be chained without tests between them.
const tinygltf::Value* Member(const tinygltf::Value& object, const char* key) {
  return object.IsObject() && object.Has(key) ? &object.Get(key) : nullptr;
}

double NumberOr(const tinygltf::Value* value, double fallback) {
  return value != nullptr && value->IsNumber() ? value->GetNumberAsDouble() : fallback;
}

int IntegerOr(const tinygltf::Value* value, int fallback) {
  const double number = NumberOr(value, fallback);
  // The range is tested before the cast, since casting a double too large for an int is undefined.
  // 1.5 and -3 give the fallback, and a fallback of -1 fails the test too but comes back
  // unchanged.
  return number >= 0 && number <= 1 << 30 && number == std::floor(number) ? static_cast<int>(number) : fallback;
}

// Element `index` of a numeric array, or the fallback.
double ElementOr(const tinygltf::Value* array, int index, double fallback) {
  // Each element falls back by itself: a scale of [2] reads as 2 and 1.
  if (array == nullptr || !array->IsArray() || static_cast<int>(array->ArrayLen()) <= index) return fallback;
  return NumberOr(&array->Get(index), fallback);
}

TextureReference Reference(const tinygltf::TextureInfo& info) {
  const auto transform = info.extensions.find(kTextureTransform);
  return {info.index, info.texCoord, transform == info.extensions.end() ? nullptr : &transform->second};
}

TextureReference Reference(const tinygltf::Value* info) {
  if (info == nullptr) return {};
  // The extension's texture is plain JSON, so index and set are read by hand, with -1 for no
  // texture.
  return {IntegerOr(Member(*info, "index"), -1), IntegerOr(Member(*info, "texCoord"), 0),
          [&]() -> const tinygltf::Value* {
            const tinygltf::Value* extensions = Member(*info, "extensions");
            return extensions == nullptr ? nullptr : Member(*extensions, kTextureTransform);
          }()};
}

// KHR_texture_transform's offset * rotation * scale, and its texture coordinate set.
void ReadTransform(const tinygltf::Value& transform, Material& material) {
  const double angle = NumberOr(Member(transform, "rotation"), 0);
  const tinygltf::Value* offset = Member(transform, "offset");
  const tinygltf::Value* scale = Member(transform, "scale");
  const double sx = ElementOr(scale, 0, 1), sy = ElementOr(scale, 1, 1);
  const double c = std::cos(angle), s = std::sin(angle);
  // glm takes columns: what u adds, what v adds, then the offset. A rotation of pi / 2 with scale
  // 1 and offset (0, 1) takes (0.25, 0) to (0, 0.75).
  material.transform = glm::dmat3x2(glm::dvec2(c * sx, -s * sx), glm::dvec2(s * sy, c * sy),
                                    glm::dvec2(ElementOr(offset, 0, 0), ElementOr(offset, 1, 0)));
  // The transform's own set wins over the reference's, which must therefore already be in the
  // material when this runs.
  material.tex_coord = IntegerOr(Member(transform, "texCoord"), material.tex_coord);
}

void ReadTexture(const tinygltf::Model& model, const TextureReference& reference, Material& material) {
  if (reference.texture < 0 || reference.texture >= static_cast<int>(model.textures.size())) return;
  const tinygltf::Texture& texture = model.textures[reference.texture];
  const int image = TextureImage(model, reference.texture);
  // An image without pixels counts as no picture, leaving the material with its plain factor.
  if (image < 0 || model.images[image].image.empty()) return;
  material.image = image;
  material.tex_coord = reference.tex_coord;
  if (texture.sampler >= 0 && texture.sampler < static_cast<int>(model.samplers.size())) {
    const tinygltf::Sampler& sampler = model.samplers[texture.sampler];
    // Without a valid sampler the material keeps the wrap modes Repeats starts with.
    material.repeats = {WrapOf(sampler.wrapS), WrapOf(sampler.wrapT)};
  }
  if (reference.transform != nullptr) ReadTransform(*reference.transform, material);
}

// The base colour's texture: specular-glossiness's diffuse one where the
// material has that extension.
TextureReference BaseReference(const tinygltf::Material& source) {
  const auto specular = source.extensions.find(kSpecularGlossiness);
  // A material with the extension but no diffuse texture has no texture at all; the
  // metallic-roughness one is not used in its place.
  if (specular != source.extensions.end()) return Reference(Member(specular->second, "diffuseTexture"));
  return Reference(source.pbrMetallicRoughness.baseColorTexture);
}

}  // namespace

Material MaterialOf(const tinygltf::Model& model, int material_index) {
  Material material;
  if (material_index < 0 || material_index >= static_cast<int>(model.materials.size())) return material;
  const tinygltf::Material& source = model.materials[material_index];
  const auto specular = source.extensions.find(kSpecularGlossiness);
  if (specular != source.extensions.end()) {
    const tinygltf::Value* diffuse = Member(specular->second, "diffuseFactor");
    // Channels that are missing or no numbers become 1, so an absent factor is opaque white.
    for (int channel = 0; channel < 4; ++channel) material.factor[channel] = ElementOr(diffuse, channel, 1);
  } else if (const auto& factor = source.pbrMetallicRoughness.baseColorFactor; factor.size() == 4) {
    material.factor = {factor[0], factor[1], factor[2], factor[3]};
  }
  ReadTexture(model, BaseReference(source), material);
  return material;
}

// Gives the texture's index even where its image holds no pixels, in which case MaterialOf reports
// no image. The index is the file's and is not checked against the list of textures.
int BaseColourTexture(const tinygltf::Model& model, int material_index) {
  if (material_index < 0 || material_index >= static_cast<int>(model.materials.size())) return -1;
  return BaseReference(model.materials[material_index]).texture;
}

}  // namespace marionette::tool::import
