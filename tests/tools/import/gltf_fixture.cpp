/*
 * Builds a glTF model in memory and, beside it, a record in doubles of the hierarchy, the
 * animation keys and the labelled vertices, from which expected world positions are computed
 * without reading the written file. Nodes come first, since meshes, skins and channels refer to
 * them by index; geometry and key data then pass through Accessor, which appends them to buffer 0
 * with a buffer view for each. Write turns the model into a .glb and then applies the JSON patches
 * to that file. World, PartVertices and Frames answer from the record, so a change made straight
 * through Model() can leave the two apart.
 */
#include "gltf_fixture.h"

#include "gltf_compression.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

namespace marionette::testing {
namespace {

// The six faces of a unit box, corners counter-clockwise seen from outside.
constexpr int kFaces[6][4][3] = {
    {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
    {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}},
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
};
// Paired by corner number with kFaces. glTF puts v = 0 at the top of the picture, so corner 0
// takes the bottom left and corner 2 the top right.
constexpr double kFaceUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// Narrows to the 32-bit floats the buffers hold, so what is read back can differ from the recorded
// doubles by float rounding.
std::vector<float> Flat(const std::vector<glm::dvec3>& values) {
  std::vector<float> flat;
  for (const glm::dvec3& v : values) flat.insert(flat.end(), {float(v.x), float(v.y), float(v.z)});
  return flat;
}

}  // namespace

// A parent has to be added before its children, because its child list is extended here by index.
// parents_ grows in step with model_.nodes, and World climbs through it; a negative parent makes a
// root.
int GltfFixture::Node(const std::string& name, int parent, const glm::dvec3& translation, const glm::dquat& rotation,
                      const glm::dvec3& scale) {
  tinygltf::Node node;
  node.name = name;
  // All three transforms are written even when they are the defaults, as Local reads their
  // elements without checking for empty lists.
  node.translation = {translation.x, translation.y, translation.z};
  // glTF stores a quaternion as x, y, z, w, while glm's constructor takes w first; Local reverses
  // this order.
  node.rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
  node.scale = {scale.x, scale.y, scale.z};
  const int index = static_cast<int>(model_.nodes.size());
  model_.nodes.push_back(node);
  parents_.push_back(parent);
  if (parent >= 0) {
    model_.nodes[parent].children.push_back(index);
  } else {
    // A glTF scene lists its roots only, and children are reached through them. The scene is made
    // with the first root.
    if (model_.scenes.empty()) model_.scenes.emplace_back();
    model_.scenes[0].nodes.push_back(index);
    model_.defaultScene = 0;
  }
  return index;
}

int GltfFixture::Image(int width, int height) {
  tinygltf::Image image;
  image.width = width, image.height = height, image.component = 4, image.bits = 8;
  image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image.mimeType = "image/png";
  image.name = "picture " + std::to_string(model_.images.size());
  // The number of pictures so far shifts red and blue, so that successive pictures differ.
  const int seed = static_cast<int>(model_.images.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Numbers the quarters 0 to 3: top left, top right, bottom left, bottom right. In the first
      // picture (seed 0) quarter 3 becomes red 180, green 50, blue 40.
      const int quarter = (y >= height / 2) * 2 + (x >= width / 2);
      image.image.insert(image.image.end(), {static_cast<unsigned char>(60 * quarter + 20 * seed),
                                             static_cast<unsigned char>(200 - 50 * quarter),
                                             static_cast<unsigned char>(40 + 30 * seed), 255});
    }
  }
  model_.images.push_back(image);
  tinygltf::Texture texture;
  texture.source = static_cast<int>(model_.images.size()) - 1;
  model_.textures.push_back(texture);
  // This is the image's index. It serves as the texture's too, because each picture method adds
  // one image and one texture together.
  return texture.source;
}

// Stores the file's bytes undecoded and unchecked, so broken pictures can be put into a figure as
// well.
int GltfFixture::EncodedImage(const std::vector<unsigned char>& bytes, const std::string& mime_type) {
  if (model_.buffers.empty()) model_.buffers.emplace_back();
  std::vector<unsigned char>& data = model_.buffers[0].data;
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = data.size();
  // Taken from the input, before the padding below, so the view covers the picture's own bytes
  // only.
  view.byteLength = bytes.size();
  data.insert(data.end(), bytes.begin(), bytes.end());
  // Rounds the buffer up to a multiple of 4, as float and index data appended next must start on
  // such an offset: 10 bytes become 12.
  data.resize((data.size() + 3) / 4 * 4);
  model_.bufferViews.push_back(view);
  tinygltf::Image image;
  image.bufferView = static_cast<int>(model_.bufferViews.size()) - 1;
  image.mimeType = mime_type;
  model_.images.push_back(image);
  model_.textures.emplace_back().source = static_cast<int>(model_.images.size()) - 1;
  return static_cast<int>(model_.textures.size()) - 1;
}

int GltfFixture::ExternalImage(const std::string& uri) {
  tinygltf::Image image;
  image.uri = uri;
  model_.images.push_back(image);
  model_.textures.emplace_back().source = static_cast<int>(model_.images.size()) - 1;
  return static_cast<int>(model_.textures.size()) - 1;
}

// Appends the values to buffer 0 under a view and an accessor of their own, and returns the
// accessor's index. The number of values has to be a multiple of the type's components: 12 floats
// as VEC3 give a count of 4.
int GltfFixture::Accessor(const std::vector<float>& values, int type, bool with_bounds) {
  if (model_.buffers.empty()) model_.buffers.emplace_back();
  std::vector<unsigned char>& data = model_.buffers[0].data;
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = data.size();
  view.byteLength = values.size() * sizeof(float);
  data.resize(data.size() + view.byteLength);
  std::memcpy(data.data() + view.byteOffset, values.data(), view.byteLength);
  model_.bufferViews.push_back(view);
  tinygltf::Accessor accessor;
  accessor.bufferView = static_cast<int>(model_.bufferViews.size()) - 1;
  accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
  accessor.type = type;
  const int components = tinygltf::GetNumComponentsInType(type);
  accessor.count = values.size() / components;
  // glTF requires bounds for POSITION and for the key times of an animation; other callers leave
  // them out.
  if (with_bounds) {
    // Starts from an inverted range so that the first value replaces both ends. Value i belongs to
    // component i % components: of VEC3 data, value 4 is a y.
    accessor.minValues.assign(components, 1e30);
    accessor.maxValues.assign(components, -1e30);
    for (std::size_t i = 0; i < values.size(); ++i) {
      accessor.minValues[i % components] = std::min<double>(accessor.minValues[i % components], values[i]);
      accessor.maxValues[i % components] = std::max<double>(accessor.maxValues[i % components], values[i]);
    }
  }
  model_.accessors.push_back(accessor);
  return static_cast<int>(model_.accessors.size()) - 1;
}

// Carries the integers' bit patterns through Accessor inside floats of the same size, then
// corrects the component type. Accessor copies them with memcpy and no arithmetic; bounds must
// stay off, since they would compare the patterns as floats.
int GltfFixture::IndexAccessor(const std::vector<std::uint32_t>& indices) {
  std::vector<float> as_bytes(indices.size());
  std::memcpy(as_bytes.data(), indices.data(), indices.size() * 4);
  const int accessor = Accessor(as_bytes, TINYGLTF_TYPE_SCALAR);
  model_.accessors[accessor].componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  return accessor;
}

// Makes one mesh of one primitive, with a material of its own. Empty uvs or colours leave that
// attribute out altogether, and an image of -1 is tinygltf's mark for no texture.
int GltfFixture::Mesh(const std::vector<glm::dvec3>& positions, const std::vector<glm::dvec2>& uvs,
                      const std::vector<glm::dvec4>& colours, const std::vector<std::uint32_t>& indices, int image) {
  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  primitive.attributes["POSITION"] = Accessor(Flat(positions), TINYGLTF_TYPE_VEC3, true);
  std::vector<float> flat_uv, flat_colour;
  for (const glm::dvec2& uv : uvs) flat_uv.insert(flat_uv.end(), {float(uv.x), float(uv.y)});
  for (const glm::dvec4& c : colours) flat_colour.insert(flat_colour.end(), {float(c.r), float(c.g), float(c.b), float(c.a)});
  if (!flat_uv.empty()) primitive.attributes["TEXCOORD_0"] = Accessor(flat_uv, TINYGLTF_TYPE_VEC2);
  if (!flat_colour.empty()) primitive.attributes["COLOR_0"] = Accessor(flat_colour, TINYGLTF_TYPE_VEC4);
  primitive.indices = IndexAccessor(indices);
  tinygltf::Material material;
  material.pbrMetallicRoughness.baseColorTexture.index = image;
  model_.materials.push_back(material);
  primitive.material = static_cast<int>(model_.materials.size()) - 1;
  tinygltf::Mesh mesh;
  mesh.primitives.push_back(primitive);
  model_.meshes.push_back(mesh);
  return static_cast<int>(model_.meshes.size()) - 1;
}

// Gives the box 24 vertices rather than 8, since a corner needs a different uv on each of its
// three faces. A node holds one mesh, so each box wants its own node, but boxes on several nodes
// may share a part label.
void GltfFixture::Box(int node, const std::string& part, const glm::dvec3& centre, const glm::dvec3& half, int image,
                      const glm::dvec4& colour) {
  std::vector<glm::dvec3> positions;
  std::vector<glm::dvec2> uvs;
  std::vector<std::uint32_t> indices;
  for (const auto& face : kFaces) {
    const auto first = static_cast<std::uint32_t>(positions.size());
    for (int corner = 0; corner < 4; ++corner) {
      positions.push_back(centre + half * glm::dvec3(face[corner][0], face[corner][1], face[corner][2]));
      uvs.emplace_back(kFaceUv[corner][0], kFaceUv[corner][1]);
    }
    // Splits the face along the diagonal from corner 0 to corner 2; both triangles keep the face's
    // counter-clockwise order. The second face starts at vertex 4 and gives 4, 5, 6 and 4, 6, 7.
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  model_.nodes[node].mesh = Mesh(positions, uvs, std::vector<glm::dvec4>(positions.size(), colour), indices, image);
  // The map sorts by label, so the order of first use is kept apart. The lookup has to come before
  // the next line, which creates the entry.
  if (parts_.find(part) == parts_.end()) part_order_.push_back(part);
  for (const glm::dvec3& p : positions) parts_[part].push_back({node, glm::dmat4(1), p});
}

// The joints must already stand in their rest pose, and there must be a centre for each. Each
// joint's node name becomes a part label without a lookup, so the names should differ from one
// another and from earlier labels.
void GltfFixture::SkinnedBoxes(const std::vector<int>& joints, const std::vector<glm::dvec3>& centres, double half,
                               bool blend) {
  std::vector<glm::dvec3> positions;
  std::vector<float> joint_numbers, weights;
  std::vector<std::uint32_t> indices;
  tinygltf::Skin skin;
  std::vector<float> inverse_binds;
  for (std::size_t j = 0; j < joints.size(); ++j) {
    skin.joints.push_back(joints[j]);
    // Animation -1 has no keys, so this is the inverse of the joint's rest transform. At rest the
    // joint's world matrix cancels it, and the vertices stand where they were given, in world
    // space.
    const glm::dmat4 inverse = glm::inverse(World(-1, 0, joints[j]));
    // Column by column, as both glm and glTF lay matrices out: i = 13 is column 3, row 1, the y
    // translation.
    for (int i = 0; i < 16; ++i) inverse_binds.push_back(static_cast<float>(inverse[i / 4][i % 4]));
    const std::string& part = model_.nodes[joints[j]].name;
    part_order_.push_back(part);
    for (const auto& face : kFaces) {
      const auto first = static_cast<std::uint32_t>(positions.size());
      for (const auto& corner : face) {
        const glm::dvec3 p = centres[j] + half * glm::dvec3(corner[0], corner[1], corner[2]);
        parts_[part].push_back({joints[j], inverse, p});
        positions.push_back(p);
        // The size is 1 just after the first push, so only the first corner of the first box is
        // blended. Blending needs a second joint; the record above still ties that vertex to its
        // first joint alone.
        const bool blended = blend && positions.size() == 1;
        joint_numbers.insert(joint_numbers.end(), {float(j), float(j + 1), 0, 0});
        weights.insert(weights.end(), {blended ? 0.5f : 1.0f, blended ? 0.5f : 0.0f, 0, 0});
      }
      indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
  }
  skin.inverseBindMatrices = Accessor(inverse_binds, TINYGLTF_TYPE_MAT4);
  model_.skins.push_back(skin);
  const int node = Node("skinned mesh", -1);
  model_.nodes[node].mesh = Mesh(positions, {}, {}, indices, -1);
  model_.nodes[node].skin = static_cast<int>(model_.skins.size()) - 1;
  // The reference stays valid through the next two calls, because Accessor adds to buffers, views
  // and accessors but not to meshes.
  tinygltf::Primitive& primitive = model_.meshes.back().primitives[0];
  primitive.attributes["JOINTS_0"] = Accessor(joint_numbers, TINYGLTF_TYPE_VEC4);
  primitive.attributes["WEIGHTS_0"] = Accessor(weights, TINYGLTF_TYPE_VEC4);
}

// Needs at least 3 vertices. All lie on the x axis, so the triangles have no area, and no part is
// recorded for them.
void GltfFixture::ManyVertices(int node, int vertices) {
  std::vector<glm::dvec3> positions;
  std::vector<std::uint32_t> indices;
  for (int v = 0; v < vertices; ++v) positions.emplace_back(v * 1e-5, 0, 0);
  for (int v = 0; v + 2 < vertices; v += 3) indices.insert(indices.end(), {std::uint32_t(v), std::uint32_t(v + 1), std::uint32_t(v + 2)});
  // Brings in the vertices left over when the count is not a multiple of 3: with 8, the loop makes
  // 0-1-2 and 3-4-5, and this adds 5-6-7. With a multiple of 3 it repeats the last triangle.
  indices.insert(indices.end(), {std::uint32_t(vertices - 3), std::uint32_t(vertices - 2), std::uint32_t(vertices - 1)});
  model_.nodes[node].mesh = Mesh(positions, {}, {}, indices, -1);
}

// The node must already have a mesh. The target has as many entries as the base positions, as glTF
// demands, each an offset of 0.01 on every axis at weight 0.5; PartVertices leaves this offset
// out.
void GltfFixture::MorphTarget(int node) {
  tinygltf::Primitive& primitive = model_.meshes.at(model_.nodes[node].mesh).primitives[0];
  const int count = static_cast<int>(model_.accessors[primitive.attributes["POSITION"]].count);
  primitive.targets.push_back({{"POSITION", Accessor(std::vector<float>(3 * count, 0.01f), TINYGLTF_TYPE_VEC3, true)}});
  model_.meshes[model_.nodes[node].mesh].weights = {0.5};
}

int GltfFixture::Animation(const std::string& name) {
  tinygltf::Animation animation;
  animation.name = name;
  model_.animations.push_back(animation);
  return static_cast<int>(model_.animations.size()) - 1;
}

// The number of keys is passed separately because it can't be told from the values: a cubic spline
// holds three elements a key. Returns the sampler's index so that the caller can change its
// interpolation.
int GltfFixture::Channel(int animation, int node, const std::string& path, const std::vector<float>& values, int type,
                         std::size_t keys) {
  std::vector<float> times;
  // At 25 keys a second, key 5 falls at 0.2 s.
  for (std::size_t key = 0; key < keys; ++key) times.push_back(static_cast<float>(key / kFixtureFps));
  tinygltf::AnimationSampler sampler;
  sampler.input = Accessor(times, TINYGLTF_TYPE_SCALAR, true);
  sampler.output = Accessor(values, type);
  sampler.interpolation = "LINEAR";
  tinygltf::Animation& target = model_.animations[animation];
  target.samplers.push_back(sampler);
  tinygltf::AnimationChannel channel;
  channel.sampler = static_cast<int>(target.samplers.size()) - 1;
  channel.target_node = node;
  channel.target_path = path;
  target.channels.push_back(channel);
  return channel.sampler;
}

void GltfFixture::Rotations(int animation, int node, const std::vector<glm::dquat>& keys) {
  std::vector<float> values;
  for (const glm::dquat& q : keys) values.insert(values.end(), {float(q.x), float(q.y), float(q.z), float(q.w)});
  Channel(animation, node, "rotation", values, TINYGLTF_TYPE_VEC4, keys.size());
  // Kept in double for Local and Frames. There is one entry for each animation and node, so a
  // later set of keys replaces the earlier one here, while the model gains another channel.
  rotations_[{animation, node}] = keys;
}

void GltfFixture::Translations(int animation, int node, const std::vector<glm::dvec3>& keys) {
  Channel(animation, node, "translation", Flat(keys), TINYGLTF_TYPE_VEC3, keys.size());
  translations_[{animation, node}] = keys;
}

void GltfFixture::Write(const std::string& path) {
  tinygltf::TinyGLTF writer;
  // The flags embed images and buffers, turn pretty printing off and choose the binary form.
  if (!writer.WriteGltfSceneToFile(&model_, path, true, true, false, true)) throw std::runtime_error("cannot write " + path);
  // Patches work on the finished file, so they can produce JSON tinygltf would not write itself;
  // model_ stays as it was.
  if (!patches_.empty()) PatchGlb(path, patches_);
}

// Edits the floats in buffer 0 in place, so it has to run while the coordinates are still plain
// floats, before any quantizing or compressing. A node without a mesh, or a mesh without uvs,
// throws from at().
void GltfFixture::ScaleUvs(int node, double factor) {
  const tinygltf::Primitive& primitive = model_.meshes.at(model_.nodes[node].mesh).primitives[0];
  tinygltf::Accessor& accessor = model_.accessors[primitive.attributes.at("TEXCOORD_0")];
  float* uv = reinterpret_cast<float*>(model_.buffers[0].data.data() + model_.bufferViews[accessor.bufferView].byteOffset);
  for (std::size_t i = 0; i < 2 * accessor.count; ++i) uv[i] = static_cast<float>(uv[i] * factor);
}

void GltfFixture::Sampler(int image, int wrap_s, int wrap_t) {
  tinygltf::Sampler sampler;
  sampler.wrapS = wrap_s, sampler.wrapT = wrap_t;
  model_.samplers.push_back(sampler);
  model_.textures.at(image).sampler = static_cast<int>(model_.samplers.size()) - 1;
}

// glTF wants each required extension among the used ones too, hence both lists.
void GltfFixture::Require(const std::string& extension) {
  model_.extensionsUsed.push_back(extension);
  model_.extensionsRequired.push_back(extension);
}

// glTF lays out a cubic-spline key as in-tangent, value, out-tangent, so 2 keys give 6 VEC4
// elements against 2 times.
void GltfFixture::CubicRotations(int animation, int node, const std::vector<glm::dquat>& keys, const glm::dvec4& tangent) {
  std::vector<float> values;
  for (const glm::dquat& q : keys) {
    values.insert(values.end(), {float(tangent.x), float(tangent.y), float(tangent.z), float(tangent.w)});
    values.insert(values.end(), {float(q.x), float(q.y), float(q.z), float(q.w)});
    values.insert(values.end(), {float(tangent.x), float(tangent.y), float(tangent.z), float(tangent.w)});
  }
  const int sampler = Channel(animation, node, "rotation", values, TINYGLTF_TYPE_VEC4, keys.size());
  model_.animations[animation].samplers[sampler].interpolation = "CUBICSPLINE";
  // The values alone are enough: the spline passes through them at its keys, which are the whole
  // frames, whatever the tangents.
  rotations_[{animation, node}] = keys;
}

// Starts from the node's rest transform and replaces rotation or translation where the animation
// has keys for it; scale stays at rest.
glm::dmat4 GltfFixture::Local(int animation, int frame, int node) const {
  const tinygltf::Node& n = model_.nodes[node];
  glm::dvec3 t(n.translation[0], n.translation[1], n.translation[2]);
  glm::dquat r(n.rotation[3], n.rotation[0], n.rotation[1], n.rotation[2]);
  const glm::dvec3 s(n.scale[0], n.scale[1], n.scale[2]);
  const auto rotation = rotations_.find({animation, node});
  // Past its last key a channel holds it: with 3 keys, frame 7 reads key 2. The key list must not
  // be empty, or the size less one would wrap around.
  if (rotation != rotations_.end()) r = rotation->second[std::min<std::size_t>(frame, rotation->second.size() - 1)];
  const auto translation = translations_.find({animation, node});
  if (translation != translations_.end()) t = translation->second[std::min<std::size_t>(frame, translation->second.size() - 1)];
  // glTF's order: scale first, then rotate, then translate. A key need not be of unit length, as
  // it is normalised here.
  return glm::translate(glm::dmat4(1), t) * glm::mat4_cast(glm::normalize(r)) * glm::scale(glm::dmat4(1), s);
}

glm::dmat4 GltfFixture::World(int animation, int frame, int node) const {
  const glm::dmat4 local = Local(animation, frame, node);
  return parents_[node] < 0 ? local : World(animation, frame, parents_[node]) * local;
}

// Gives the vertices in the order they were added. The bind matrix is the identity for a plain box
// and the inverse rest transform for a skinned one, so one formula serves both; an unknown label
// throws.
std::vector<glm::dvec3> GltfFixture::PartVertices(int animation, int frame, const std::string& part) const {
  std::vector<glm::dvec3> world;
  for (const Vertex& v : parts_.at(part)) {
    world.emplace_back(World(animation, frame, v.node) * v.bind * glm::dvec4(v.position, 1));
  }
  return world;
}

std::vector<std::string> GltfFixture::Parts() const { return part_order_; }

int GltfFixture::Frames(int animation) const {
  // An animation without keys, or -1, still counts one frame, the rest pose.
  std::size_t frames = 1;
  for (const auto& [key, keys] : rotations_) {
    if (key.first == animation) frames = std::max(frames, keys.size());
  }
  for (const auto& [key, keys] : translations_) {
    if (key.first == animation) frames = std::max(frames, keys.size());
  }
  return static_cast<int>(frames);
}

}  // namespace marionette::testing
