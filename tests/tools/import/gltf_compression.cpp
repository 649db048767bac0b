/*
 * Rewrites a fixture's plain float meshes into Draco, meshopt or quantized form, and edits the
 * JSON of a finished .glb. The three GltfFixture methods share one pattern: read the accessor's
 * bytes from buffer 0, encode them, zero the originals, and append the result to the same buffer.
 * What the tinygltf model cannot hold goes to Patch as a function on the JSON, and Require then
 * names the extension. They expect untouched fixture data with a buffer view for each accessor,
 * because a view that was already zeroed would be encoded as zeros.
 */
#include "gltf_compression.h"

#include <draco/compression/encode.h>
#include <meshoptimizer.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "gltf_fixture.h"

namespace marionette::testing {
namespace {

// Copying the bytes avoids a misaligned read. The word comes out in the host's byte order, which
// matches a .glb only on a little-endian machine; at least 4 bytes must remain from `at`.
std::uint32_t Word(const std::vector<char>& bytes, std::size_t at) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, 4);
  return word;
}

void PutWord(std::string& out, std::uint32_t word) { out.append(reinterpret_cast<const char*>(&word), 4); }

// Appends `bytes` to buffer 0 at a multiple of 4; returns where.
std::size_t Append(std::vector<unsigned char>& buffer, const void* bytes, std::size_t size) {
  // Rounds the size up with zero bytes, so 10 becomes 12 and 12 stays. Growing the vector may move
  // it: pointers from Data are stale afterwards, and `bytes` must not point into `buffer`.
  buffer.resize((buffer.size() + 3) / 4 * 4);
  const std::size_t at = buffer.size();
  buffer.insert(buffer.end(), static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + size);
  return at;
}

// The accessors a primitive reads: its attributes, then its indices.
std::vector<std::pair<std::string, int>> Read(const tinygltf::Primitive& primitive) {
  std::vector<std::pair<std::string, int>> read(primitive.attributes.begin(), primitive.attributes.end());
  // The empty name marks the indices, which is how CompressWithMeshopt tells them from attributes.
  // The primitive must be indexed.
  read.emplace_back("", primitive.indices);
  return read;
}

// Takes the view to be in buffer 0 and ignores its stride, so callers step through the elements as
// tightly packed.
const unsigned char* Data(const tinygltf::Model& model, const tinygltf::Accessor& accessor) {
  return model.buffers[0].data.data() + model.bufferViews[accessor.bufferView].byteOffset + accessor.byteOffset;
}

// Overwrites the view's bytes, so only the decoded data can give them back.
void Spoil(tinygltf::Model& model, int view) {
  const tinygltf::BufferView& v = model.bufferViews[view];
  std::memset(model.buffers[0].data.data() + v.byteOffset, 0, v.byteLength);
}

draco::GeometryAttribute::Type DracoType(const std::string& name) {
  if (name == "POSITION") return draco::GeometryAttribute::POSITION;
  if (name.rfind("TEXCOORD", 0) == 0) return draco::GeometryAttribute::TEX_COORD;
  if (name.rfind("COLOR", 0) == 0) return draco::GeometryAttribute::COLOR;
  // Joints, weights and whatever else has no case above become generic; the file finds attributes
  // by their ids, so the type need not identify them.
  return draco::GeometryAttribute::GENERIC;
}

}  // namespace

void PatchGlb(const std::string& path, const std::vector<std::function<void(nlohmann::json&)>>& patches) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  // The 12-byte file header is followed by the JSON chunk's length at 12, its type at 16 and its
  // text from 20.
  const std::uint32_t length = Word(bytes, 12);
  nlohmann::json json = nlohmann::json::parse(bytes.begin() + 20, bytes.begin() + 20 + length);
  for (const auto& patch : patches) patch(json);
  std::string text = json.dump();
  // Chunks must end on a multiple of 4, and JSON is padded with spaces: 10 characters gain 2,
  // while 12 gain none.
  text.append((4 - text.size() % 4) % 4, ' ');
  const std::string rest(bytes.begin() + 20 + length, bytes.end());
  // The magic and version are kept, but both lengths are computed again since the text may have
  // grown or shrunk. The binary chunk follows unchanged, so offsets into it still hold.
  std::string out(bytes.begin(), bytes.begin() + 8);
  PutWord(out, static_cast<std::uint32_t>(20 + text.size() + rest.size()));
  PutWord(out, static_cast<std::uint32_t>(text.size()));
  PutWord(out, Word(bytes, 16));
  out += text + rest;
  std::ofstream(path, std::ios::binary) << out;
}

void GltfFixture::CompressWithDraco() {
  for (std::size_t m = 0; m < model_.meshes.size(); ++m) {
    for (std::size_t p = 0; p < model_.meshes[m].primitives.size(); ++p) {
      tinygltf::Primitive& primitive = model_.meshes[m].primitives[p];
      draco::Mesh mesh;
      // The position count stands for the whole primitive, so every attribute must have as many
      // elements.
      const std::size_t points = model_.accessors[primitive.attributes.at("POSITION")].count;
      mesh.set_num_points(static_cast<std::uint32_t>(points));
      nlohmann::json ids;
      for (const auto& [name, index] : primitive.attributes) {
        const tinygltf::Accessor& accessor = model_.accessors[index];
        const int components = tinygltf::GetNumComponentsInType(accessor.type);
        draco::GeometryAttribute attribute;
        // Each component is taken as 4 bytes. No quantization is set on the encoder, so the values
        // are stored exactly.
        attribute.Init(DracoType(name), nullptr, static_cast<std::int8_t>(components), draco::DT_FLOAT32, false,
                       sizeof(float) * components, 0);
        // The identity mapping gives point v the value v, which lets the glTF indices serve
        // directly as Draco points below.
        const int id = mesh.AddAttribute(attribute, true, static_cast<std::uint32_t>(points));
        const float* values = reinterpret_cast<const float*>(Data(model_, accessor));
        for (std::size_t v = 0; v < points; ++v) {
          mesh.attribute(id)->SetAttributeValue(draco::AttributeValueIndex(static_cast<std::uint32_t>(v)), values + v * components);
        }
        // The extension refers to attributes by unique id, not by their position in the mesh.
        ids[name] = mesh.attribute(id)->unique_id();
      }
      const tinygltf::Accessor& indices = model_.accessors[primitive.indices];
      const std::uint32_t* corners = reinterpret_cast<const std::uint32_t*>(Data(model_, indices));
      for (std::size_t f = 0; f + 2 < indices.count; f += 3) {
        mesh.AddFace({draco::PointIndex(corners[f]), draco::PointIndex(corners[f + 1]), draco::PointIndex(corners[f + 2])});
      }
      draco::Encoder encoder;
      // Sequential encoding keeps the order of the vertices.
      encoder.SetEncodingMethod(draco::MESH_SEQUENTIAL_ENCODING);
      draco::EncoderBuffer encoded;
      if (!encoder.EncodeMeshToBuffer(mesh, &encoded).ok()) throw std::runtime_error("Draco cannot encode the fixture");
      tinygltf::BufferView view;
      view.buffer = 0;
      view.byteLength = encoded.size();
      view.byteOffset = Append(model_.buffers[0].data, encoded.data(), encoded.size());
      model_.bufferViews.push_back(view);
      const int view_number = static_cast<int>(model_.bufferViews.size()) - 1;
      // This must follow the encoding, which reads the same bytes. Without a view the accessor
      // keeps only its type and count, and its values have to come from the Draco data.
      for (const auto& [name, index] : Read(primitive)) {
        Spoil(model_, model_.accessors[index].bufferView);
        model_.accessors[index].bufferView = -1;
      }
      // The captures are copies, so the function does not depend on the loop's variables.
      Patch([m, p, view_number, ids](nlohmann::json& json) {
        json["meshes"][m]["primitives"][p]["extensions"]["KHR_draco_mesh_compression"] = {{"bufferView", view_number},
                                                                                           {"attributes", ids}};
      });
    }
  }
  // No uncompressed copy is left, so a reader cannot treat the extension as optional.
  Require("KHR_draco_mesh_compression");
}

void GltfFixture::CompressWithMeshopt() {
  // Taken before anything is appended: the original views all end within this length, and they
  // keep their offsets when they move to buffer 1.
  const std::size_t fallback_length = model_.buffers[0].data.size();
  model_.buffers.emplace_back();  // the fallback, written by the patch below
  for (const tinygltf::Mesh& mesh : model_.meshes) {
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
      for (const auto& [name, index] : Read(primitive)) {
        const tinygltf::Accessor& accessor = model_.accessors[index];
        const int view = accessor.bufferView;
        const bool indices = name.empty();
        // Indices are 32-bit. An attribute's stride is 4 bytes per component, 12 for a position
        // and 8 for a texture coordinate.
        const std::size_t stride = indices ? 4 : 4 * tinygltf::GetNumComponentsInType(accessor.type);
        // The index bound assumes vertex numbers below 65536; a larger mesh would need a larger
        // second argument.
        std::vector<unsigned char> encoded(indices ? meshopt_encodeIndexBufferBound(accessor.count, 1 << 16)
                                                   : meshopt_encodeVertexBufferBound(accessor.count, stride));
        const std::size_t size =
            indices ? meshopt_encodeIndexBuffer(encoded.data(), encoded.size(),
                                                reinterpret_cast<const unsigned int*>(Data(model_, accessor)), accessor.count)
                    : meshopt_encodeVertexBuffer(encoded.data(), encoded.size(), Data(model_, accessor), accessor.count, stride);
        Spoil(model_, view);
        const std::size_t at = Append(model_.buffers[0].data, encoded.data(), size);
        const nlohmann::json compressed = {{"buffer", 0}, {"byteOffset", at}, {"byteLength", size}, {"byteStride", stride},
                                           {"count", accessor.count}, {"mode", indices ? "TRIANGLES" : "ATTRIBUTES"}};
        Patch([view, compressed](nlohmann::json& json) {
          // The view itself now describes the decoded bytes in the fallback buffer, while the
          // extension object says where the encoded ones lie in buffer 0.
          json["bufferViews"][view]["buffer"] = 1;
          json["bufferViews"][view]["extensions"]["EXT_meshopt_compression"] = compressed;
        });
      }
    }
  }
  Patch([fallback_length](nlohmann::json& json) {
    // The fallback has a length but no data, so nothing can be read from it without decoding.
    json["buffers"][1] = {{"byteLength", fallback_length}, {"extensions", {{"EXT_meshopt_compression", {{"fallback", true}}}}}};
  });
  Require("EXT_meshopt_compression");
}

void GltfFixture::Quantize() {
  for (tinygltf::Mesh& mesh : model_.meshes) {
    for (tinygltf::Primitive& primitive : mesh.primitives) {
      for (const auto& [name, index] : primitive.attributes) {
        const bool position = name == "POSITION";
        // The other attributes keep their floats or integers.
        if (!position && name != "TEXCOORD_0") continue;
        tinygltf::Accessor& accessor = model_.accessors[index];
        const int components = tinygltf::GetNumComponentsInType(accessor.type);
        // Each element starts at a multiple of 4 bytes.
        const std::size_t stride = (components * 2 + 3) / 4 * 4;
        std::vector<unsigned char> bytes(accessor.count * stride);
        const float* values = reinterpret_cast<const float*>(Data(model_, accessor));
        for (std::size_t e = 0; e < accessor.count; ++e) {
          for (int c = 0; c < components; ++c) {
            const float v = values[e * components + c];
            if (position) {
              // A normalized short covers -1 to 1, so the mesh's own coordinates must lie in that
              // range: 0.5 becomes 16384 and reads back as about 0.50002.
              const auto q = static_cast<std::int16_t>(std::lround(v * 32767));
              std::memcpy(bytes.data() + e * stride + c * 2, &q, 2);
            } else {
              // An unsigned short covers 0 to 1, so this does not suit coordinates that repeat
              // past 1.
              const auto q = static_cast<std::uint16_t>(std::lround(v * 65535));
              std::memcpy(bytes.data() + e * stride + c * 2, &q, 2);
            }
          }
        }
        // Must come before the accessor is given its new view, or the quantized bytes would be the
        // ones zeroed.
        Spoil(model_, accessor.bufferView);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteLength = bytes.size();
        view.byteStride = stride;
        view.byteOffset = Append(model_.buffers[0].data, bytes.data(), bytes.size());
        model_.bufferViews.push_back(view);
        accessor.bufferView = static_cast<int>(model_.bufferViews.size()) - 1;
        accessor.componentType = position ? TINYGLTF_COMPONENT_TYPE_SHORT : TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        accessor.normalized = true;
        // The old bounds were written for floats and do not describe the stored integers.
        accessor.minValues.clear(), accessor.maxValues.clear();
      }
    }
  }
  Require("KHR_mesh_quantization");
}

}  // namespace marionette::testing
