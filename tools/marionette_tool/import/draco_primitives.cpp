// KHR_draco_mesh_compression: each compressed primitive decoded with Draco;
// its indices and the attributes the extension names are written, in their
// accessors' own component types, into buffers of their own, which the
// accessors then read.
#include <draco/compression/decode.h>

#include <cstring>
#include <set>
#include <string>

#include "compressed_meshes.h"
#include "core/errors.h"
#include "gltf_file.h"

namespace marionette::tool::import {
namespace {

constexpr const char* kDraco = "KHR_draco_mesh_compression";

// Decodes a model's compressed primitives one after another. Decode reads the extension and gets
// the whole Draco mesh; Indices and Write then claim an accessor, lay out its bytes and hand them
// to Place, which points the accessor at a new buffer. One instance serves the whole model, so
// that claimed_ covers its accessors across primitives.
class PrimitiveDecoder {
 public:
  PrimitiveDecoder(tinygltf::Model& model, const std::string& path, std::size_t& decoded)
      : model_(model), path_(path), decoded_(decoded) {}

  void Decode(int mesh, int primitive_index) {
    tinygltf::Primitive& primitive = model_.meshes[mesh].primitives[primitive_index];
    const auto found = primitive.extensions.find(kDraco);
    // An uncompressed primitive is left as it is.
    if (found == primitive.extensions.end()) return;
    // Set before anything can fail, since Fault puts it in the message.
    name_ = "mesh " + std::to_string(mesh) + " primitive " + std::to_string(primitive_index);
    const tinygltf::Value& extension = found->second;
    if (!extension.IsObject() || !extension.Has("bufferView") || !extension.Has("attributes") ||
        !extension.Get("attributes").IsObject()) {
      throw Fault("its Draco extension names no buffer view or attributes");
    }
    const std::unique_ptr<draco::Mesh> decoded = DecodedMesh(extension.Get("bufferView"));
    // Indices may add an accessor, so the number it returns has to be stored back.
    primitive.indices = Indices(*decoded, primitive.indices);
    const tinygltf::Value& attributes = extension.Get("attributes");
    // Attributes that the extension does not name keep the accessor data they have.
    for (const std::string& name : attributes.Keys()) {
      const auto accessor = primitive.attributes.find(name);
      if (accessor == primitive.attributes.end()) continue;  // the primitive does not read it
      const tinygltf::Value& id = attributes.Get(name);
      // A negative id would turn into a large unsigned one, so it counts as not found.
      const draco::PointAttribute* attribute =
          id.IsInt() && id.Get<int>() >= 0 ? decoded->GetAttributeByUniqueId(static_cast<std::uint32_t>(id.Get<int>())) : nullptr;
      if (attribute == nullptr) throw Fault("its attribute \"" + name + "\" is not in its Draco data");
      Write(*decoded, *attribute, accessor->second);
    }
  }

 private:
  core::FileError Fault(const std::string& cause) const { return core::FileError(path_, name_ + ": " + cause); }

  std::unique_ptr<draco::Mesh> DecodedMesh(const tinygltf::Value& view_number) const {
    // A value that is not an integer becomes -1 and fails the range check below.
    const int view_index = view_number.IsInt() ? view_number.Get<int>() : -1;
    if (view_index < 0 || static_cast<std::size_t>(view_index) >= model_.bufferViews.size()) {
      throw Fault("its Draco data's buffer view does not exist");
    }
    const tinygltf::BufferView& view = model_.bufferViews[view_index];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size()) {
      throw Fault("its Draco data lies in a buffer that does not exist");
    }
    const std::vector<unsigned char>& buffer = model_.buffers[view.buffer].data;
    // Subtracting, once the offset is known to fit, avoids a sum that could overflow. With 100
    // bytes, offset 90 and length 20, 20 > 10 is refused.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
      throw Fault("its Draco data reaches outside its buffer");
    }
    draco::DecoderBuffer input;
    input.Init(reinterpret_cast<const char*>(buffer.data() + view.byteOffset), view.byteLength);
    draco::Decoder decoder;
    auto mesh = decoder.DecodeMeshFromBuffer(&input);
    if (!mesh.ok() || mesh.value() == nullptr) throw Fault("its Draco data cannot be decoded");
    std::unique_ptr<draco::Mesh> decoded = std::move(mesh).value();
    // Checked before the output arrays are sized from these counts. The widening to size_t keeps
    // the product by 3 from wrapping at 32 bits.
    if (decoded->num_points() > kMostElements || std::size_t{decoded->num_faces()} * 3 > kMostElements) {
      throw Fault("its Draco data holds " + std::to_string(decoded->num_points()) + " points and " +
                  std::to_string(decoded->num_faces()) + " triangles; the import takes at most " +
                  std::to_string(kMostElements) + " of either");
    }
    return decoded;
  }

  // The accessor `accessor` (or a new one) as the decoded triangles' indices.
  int Indices(const draco::Mesh& mesh, int accessor) {
    std::vector<unsigned char> bytes(std::size_t{mesh.num_faces()} * 3 * sizeof(std::uint32_t));
    for (draco::FaceIndex face(0); face < mesh.num_faces(); ++face) {
      for (int corner = 0; corner < 3; ++corner) {
        const std::uint32_t index = mesh.face(face)[corner].value();
        // Face 2, corner 1 is element 2 * 3 + 1 = 7 and goes to byte 28.
        std::memcpy(bytes.data() + (std::size_t{face.value()} * 3 + corner) * sizeof index, &index, sizeof index);
      }
    }
    // A negative number means the primitive had no indices. Draco's triangles refer to shared
    // points, so it needs an accessor for them now.
    if (accessor < 0) {
      accessor = static_cast<int>(model_.accessors.size());
      model_.accessors.emplace_back().type = TINYGLTF_TYPE_SCALAR;
    }
    Claim(accessor);
    // Taken after the possible emplace_back, which can move the accessors.
    tinygltf::Accessor& indices = model_.accessors[accessor];
    // The indices are written as 32-bit whatever the accessor said before, so its type must
    // follow; attributes keep theirs.
    indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    indices.normalized = false;
    Place(indices, std::move(bytes), mesh.num_faces() * 3);
    return accessor;
  }

  // Each accessor is decoded into once.
  void Claim(int accessor) {
    // The number comes from the file and is checked before it is used as an index.
    if (accessor < 0 || static_cast<std::size_t>(accessor) >= model_.accessors.size()) {
      throw Fault("names accessor " + std::to_string(accessor) + ", which does not exist");
    }
    // insert reports false for a number already in the set. A second decode would replace the
    // data, and perhaps the count, that the first user reads.
    if (!claimed_.insert(accessor).second) {
      throw Fault("decodes into accessor " + std::to_string(accessor) + ", which another compressed primitive decodes into");
    }
  }

  // Makes `bytes` the accessor's data: a new buffer, a view over the whole of it, and the accessor
  // reading that view from its start. The elements are tightly packed, so the view needs no
  // stride.
  void Place(tinygltf::Accessor& accessor, std::vector<unsigned char> bytes, std::size_t count) {
    // The count is the caller's and includes what was decoded before this primitive.
    decoded_ += bytes.size();
    if (decoded_ > kMostDecodedBytes) {
      throw Fault("takes the decoded data past " + std::to_string(kMostDecodedBytes) + " bytes, more than the import reads");
    }
    tinygltf::BufferView view;
    // The size has to be read before the bytes are moved away on the next line.
    view.byteLength = bytes.size();
    view.buffer = AddBuffer(model_, std::move(bytes));
    model_.bufferViews.push_back(view);
    accessor.bufferView = static_cast<int>(model_.bufferViews.size()) - 1;
    accessor.byteOffset = 0;
    accessor.count = count;
    // Sparse replacements would otherwise be laid over the decoded values.
    accessor.sparse.isSparse = false;
  }

  // One value of `components` numbers per point, converted to T and packed in point order. Draco
  // may store a value once for several points, so each point is looked up through the attribute's
  // mapping.
  template <typename T>
  std::vector<unsigned char> Values(const draco::Mesh& mesh, const draco::PointAttribute& attribute, int components) const {
    std::vector<unsigned char> bytes(std::size_t{mesh.num_points()} * components * sizeof(T));
    std::vector<T> value(static_cast<std::size_t>(components));
    // An identity mapping has no table; any other must cover every point before mapped_index reads
    // it.
    if (!attribute.is_mapping_identity() && attribute.indices_map_size() < mesh.num_points()) {
      throw Fault("its Draco data maps points to no values");
    }
    for (draco::PointIndex point(0); point < mesh.num_points(); ++point) {
      const draco::AttributeValueIndex at = attribute.mapped_index(point);
      // The mapped index comes from the data too, so it is held against the number of values
      // before the value is read.
      if (at.value() >= attribute.size() || !attribute.ConvertValue<T>(at, static_cast<std::int8_t>(components), value.data())) {
        throw Fault("its Draco data holds a value that cannot be read");
      }
      // For three floats a point, point 3 starts at byte 3 * 3 * 4 = 36.
      std::memcpy(bytes.data() + std::size_t{point.value()} * components * sizeof(T), value.data(), components * sizeof(T));
    }
    return bytes;
  }

  // The accessor, not the Draco data, decides the component type and how many components a value
  // has, so what the file declares about it stays true.
  void Write(const draco::Mesh& mesh, const draco::PointAttribute& attribute, int accessor_index) {
    Claim(accessor_index);
    tinygltf::Accessor& accessor = model_.accessors[accessor_index];
    // Comes back as -1 for an unknown type, which must not reach the size calculations in Values.
    const int components = tinygltf::GetNumComponentsInType(accessor.type);
    if (components <= 0) throw Fault("decodes into accessor " + std::to_string(accessor_index) + ", which has no known type");
    std::vector<unsigned char> bytes;
    switch (accessor.componentType) {
      case TINYGLTF_COMPONENT_TYPE_BYTE: bytes = Values<std::int8_t>(mesh, attribute, components); break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: bytes = Values<std::uint8_t>(mesh, attribute, components); break;
      case TINYGLTF_COMPONENT_TYPE_SHORT: bytes = Values<std::int16_t>(mesh, attribute, components); break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: bytes = Values<std::uint16_t>(mesh, attribute, components); break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: bytes = Values<std::uint32_t>(mesh, attribute, components); break;
      case TINYGLTF_COMPONENT_TYPE_FLOAT: bytes = Values<float>(mesh, attribute, components); break;
      default: throw Fault("decodes into accessor " + std::to_string(accessor_index) + ", which has no known component type");
    }
    // The count becomes the decoded point count, the range that the decoded indices refer to.
    Place(accessor, std::move(bytes), mesh.num_points());
  }

  tinygltf::Model& model_;
  const std::string& path_;
  // A reference, so the total goes back to the caller.
  std::size_t& decoded_;
  std::string name_;
  std::set<int> claimed_;
};

}  // namespace

void DecodeDracoPrimitives(tinygltf::Model& model, const std::string& path, std::size_t& decoded) {
  PrimitiveDecoder decoder(model, path, decoded);
  // Decoding appends accessors, views and buffers but no meshes or primitives, so these loops and
  // the references Decode holds into them stay valid.
  for (std::size_t mesh = 0; mesh < model.meshes.size(); ++mesh) {
    for (std::size_t primitive = 0; primitive < model.meshes[mesh].primitives.size(); ++primitive) {
      decoder.Decode(static_cast<int>(mesh), static_cast<int>(primitive));
    }
  }
}

}  // namespace marionette::tool::import
