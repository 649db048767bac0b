/*
 * Builds the glTF model of a character in memory. Build records the asset and one sampler, then
 * adds the nodes, then the animations, whose channels count on joint nodes being numbered bone -
 * 1. AddNodes drives the rest: a bone with triangles asks for a material and a mesh, and these
 * write their pictures and vertex data into the shared buffer on first use and are found again in
 * the maps later. RequireNodeTree is the check a caller makes beforehand, since the builder itself
 * does not look for loops among the parents.
 */
#include "gltf_document.h"

#include <map>
#include <utility>

#include "core/errors.h"
#include "core/numbers.h"
#include "drawn_corners.h"
#include "gltf_axes.h"
#include "gltf_buffer.h"
#include "gltf_joints.h"
#include "gltf_motion.h"
#include "render/draw_character.h"

namespace marionette::tool::gltf {
namespace {

using tinygltf::Value;

// Slot 0 doubles as the mark for "no picture": its parts get the plain material even if
// pictures[0] is filled.
constexpr int kUntextured = 0;

// What the document holds so far, and the materials and meshes made once
// and shared.
class DocumentBuilder {
 public:
  // buffer_ adds its buffer to gltf_ on construction, so gltf_ has to stay declared before it.
  explicit DocumentBuilder(const Content& content) : content_(content), buffer_(gltf_) {}

  tinygltf::Model Build();

 private:
  int Material(int slot);
  int Mesh(std::int16_t mesh_index, int material);
  tinygltf::Primitive Primitive(std::int16_t mesh_index);
  void AddNodes();

  const Content& content_;
  tinygltf::Model gltf_;
  GltfBuffer buffer_;
  // The maps hold indices into gltf_'s vectors, which stay valid because entries are appended and
  // not removed.
  std::map<int, int> materials_;                          // by texture slot
  std::map<std::pair<std::int16_t, int>, int> meshes_;    // by mesh number and material
  // Kept apart from meshes_ so that one mesh drawn with two materials shares its accessors.
  std::map<std::int16_t, tinygltf::Primitive> primitives_;  // by mesh number
};

// The texture slot of a bone's part, kUntextured when its picture is left out.
int TextureSlot(const Content& content, std::int16_t bone) {
  // The bone number indexes the table directly, without the - 1 that node numbers take.
  const int slot = kPartTextureSlots[static_cast<std::size_t>(bone)];
  return content.pictures[static_cast<std::size_t>(slot)] ? slot : kUntextured;
}

std::string BoneName(const SkeletonBone& bone, std::int16_t number) {
  return bone.Label.empty() ? "bone " + std::to_string(number) : Utf8Label(bone.Label);
}

// Returns the material's index, making it on first use. A slot other than 0 must have a picture,
// which TextureSlot sees to.
int DocumentBuilder::Material(int slot) {
  if (const auto found = materials_.find(slot); found != materials_.end()) return found->second;
  tinygltf::Material material;
  // glTF's default is fully metallic; these two factors give a matte surface in viewers that do
  // not know the unlit extension.
  material.pbrMetallicRoughness.metallicFactor = 0;
  material.pbrMetallicRoughness.roughnessFactor = 1;
  material.extensions["KHR_materials_unlit"] = Value();
  material.name = "untextured";
  if (slot != kUntextured) {
    const Picture& picture = *content_.pictures[static_cast<std::size_t>(slot)];
    tinygltf::Image image;
    image.name = picture.name;
    image.mimeType = "image/png";
    image.bufferView = buffer_.View(picture.png, 0);
    gltf_.images.push_back(image);
    tinygltf::Texture texture;
    // The one sampler, which Build adds before any material is made.
    texture.sampler = 0;
    texture.source = static_cast<int>(gltf_.images.size()) - 1;
    gltf_.textures.push_back(texture);
    material.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(gltf_.textures.size()) - 1;
    material.name = picture.name;
  }
  gltf_.materials.push_back(material);
  return materials_[slot] = static_cast<int>(gltf_.materials.size()) - 1;
}

// The mesh's triangles as the drawing hands them over and the device shades
// them (FlatCorners).
tinygltf::Primitive DocumentBuilder::Primitive(std::int16_t mesh_index) {
  // The cached primitive has no material yet; Mesh sets it on its own copy.
  if (const auto found = primitives_.find(mesh_index); found != primitives_.end()) return found->second;
  const DrawnCorners corners = FlatCorners(HandOver(content_.model->Meshes[mesh_index]), content_.metres);
  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  primitive.attributes["POSITION"] = buffer_.Floats(corners.positions, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
  primitive.attributes["TEXCOORD_0"] = buffer_.Floats(corners.tex_coords, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER);
  primitive.attributes["COLOR_0"] = buffer_.Colours(corners.colours);
  primitive.indices = buffer_.Indices(corners.indices);
  return primitives_[mesh_index] = primitive;
}

// With mesh 5 under materials 0 and 2, this makes two glTF meshes that read the same accessors.
int DocumentBuilder::Mesh(std::int16_t mesh_index, int material) {
  const auto key = std::make_pair(mesh_index, material);
  if (const auto found = meshes_.find(key); found != meshes_.end()) return found->second;
  tinygltf::Mesh mesh;
  mesh.name = "mesh " + std::to_string(mesh_index);
  mesh.primitives.push_back(Primitive(mesh_index));
  mesh.primitives.back().material = material;
  gltf_.meshes.push_back(mesh);
  return meshes_[key] = static_cast<int>(gltf_.meshes.size()) - 1;
}

// Joint nodes 0 to BoneCount - 1 in the bone tree, at the rest pose; each
// with its bone's mesh on a child node that carries the pivot and scale.
void DocumentBuilder::AddNodes() {
  const ModelRecord& model = *content_.model;
  // Both front() calls need an element: at least one clip, with at least one pose.
  const std::vector<JointTransform> rest = JointLocals(model, content_.clips.front().baked.poses.front(),
                                                       content_.metres);
  // Joints take their numbers before any part node is appended: with 20 bones they are nodes 0 to
  // 19 and the first part is node 20.
  gltf_.nodes.resize(static_cast<std::size_t>(model.BoneCount));
  gltf_.scenes.emplace_back();
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const SkeletonBone& bone = model.Bones[number];
    const auto at = static_cast<std::size_t>(number - 1);
    tinygltf::Node joint;
    joint.name = BoneName(bone, number);
    joint.extras = Value(Value::Object{{"marionette_bone", Value(int{number})}});
    joint.translation.assign(rest[at].translation.begin(), rest[at].translation.end());
    joint.rotation.assign(rest[at].rotation.begin(), rest[at].rotation.end());
    // Fewer than three indices make no triangle, and an empty mesh would leave Floats without the
    // element it needs.
    if (HandOver(model.Meshes[bone.MeshIndex]).index_count >= 3) {
      tinygltf::Node part;
      part.name = joint.name + " part";
      part.mesh = Mesh(bone.MeshIndex, Material(TextureSlot(content_, number)));
      const Vec3 pivot = ToGltf(bone.Pivot, content_.metres);
      part.translation.assign(pivot.begin(), pivot.end());
      // The scale needs no sign change: negating x on both sides of the matrix cancels on its
      // diagonal.
      part.scale = {bone.Transform._11, bone.Transform._22, bone.Transform._33};
      gltf_.nodes.push_back(part);
      joint.children.push_back(static_cast<int>(gltf_.nodes.size()) - 1);
    }
    // Children may have lower or higher numbers than their parent, so the whole list is searched
    // for each joint.
    for (const std::int16_t child : core::Numbers16(1, model.BoneCount)) {
      if (model.Bones[child].Parent == number) joint.children.push_back(child - 1);
    }
    if (bone.Parent == 0) gltf_.scenes[0].nodes.push_back(number - 1);
    // Stored last, because appending the part can move the nodes in memory and would leave a
    // reference to this one dangling.
    gltf_.nodes[at] = joint;
  }
  gltf_.defaultScene = 0;
}

tinygltf::Model DocumentBuilder::Build() {
  gltf_.asset.version = "2.0";
  gltf_.asset.generator = "marionette-tool export";
  gltf_.extensionsUsed.push_back("KHR_materials_unlit");
  tinygltf::Sampler sampler;
  sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
  sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
  sampler.wrapS = sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
  gltf_.samplers.push_back(sampler);
  AddNodes();
  AddAnimations(gltf_, buffer_, content_);
  // Without textures nothing refers to the sampler.
  if (gltf_.textures.empty()) gltf_.samplers.clear();
  // A member is not moved implicitly on return. The builder is spent afterwards, so Build runs
  // once.
  return std::move(gltf_);
}

}  // namespace

// Bytes from 0x80 up become two: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string Utf8Label(const std::string& label) {
  std::string text;
  for (const char c : label) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | byte >> 6);
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

// Climbs from each bone to the root. A chain without a loop reaches parent 0 within BoneCount
// steps, so being still on a bone after that many means one was repeated. With two bones that are
// each other's parent, the climb from bone 1 goes 2, 1 and then raises. The bone named is where
// the climb began, which may hang below the loop.
void RequireNodeTree(const ModelRecord& model) {
  if (model.BoneCount == 0) throw core::Error("the character has no bones");
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    std::int16_t bone = number;
    for (std::int16_t up = 0; bone != 0; ++up) {
      if (up == model.BoneCount) {
        throw core::Error("bone " + std::to_string(number) +
                          ": its parents form a loop, which a glTF node tree cannot hold");
      }
      bone = model.Bones[bone].Parent;
    }
  }
}

tinygltf::Model BuildDocument(const Content& content) { return DocumentBuilder(content).Build(); }

}  // namespace marionette::tool::gltf
