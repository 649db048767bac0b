// EXT_meshopt_compression: each compressed buffer view decoded with
// meshoptimizer into a buffer of its own, which the view then lies in.
#include <meshoptimizer.h>

#include <string>

#include "compressed_meshes.h"
#include "core/errors.h"
#include "gltf_file.h"

namespace marionette::tool::import {
namespace {

constexpr const char* kMeshopt = "EXT_meshopt_compression";

// The extension's description of a view.
struct Compressed {
  int buffer = -1;
  std::size_t offset = 0, length = 0, stride = 0, count = 0;
  std::string mode, filter = "NONE";
};

// A missing key gives the fallback, but one that is there and negative, too large or no number
// gives a value past the limit, so that a bad entry is not mistaken for an absent one. The range
// is tested before the cast, and a fraction is cut off.
std::size_t Unsigned(const tinygltf::Value& object, const char* key, std::size_t fallback) {
  if (!object.Has(key)) return fallback;
  const tinygltf::Value& value = object.Get(key);
  const double number = value.IsNumber() ? value.GetNumberAsDouble() : -1;
  // Above the most decoded bytes, any count or size is refused below.
  return number >= 0 && number <= double(kMostDecodedBytes) + 1 ? static_cast<std::size_t>(number) : kMostDecodedBytes + 1;
}

std::string Text(const tinygltf::Value& object, const char* key, const std::string& fallback) {
  // A value of another type counts as missing, so a filter given as a number reads as NONE.
  return object.Has(key) && object.Get(key).IsString() ? object.Get(key).Get<std::string>() : fallback;
}

// One decoder serves all the views of a model. The byte total belongs to the caller and grows from
// view to view, so many small views together meet the same limit as a single large one.
class ViewDecoder {
 public:
  ViewDecoder(tinygltf::Model& model, const std::string& path, std::size_t& decoded)
      : model_(model), path_(path), decoded_(decoded) {}

  void Decode(int view_index) {
    const auto found = model_.bufferViews[view_index].extensions.find(kMeshopt);
    if (found == model_.bufferViews[view_index].extensions.end()) return;
    view_ = view_index;
    // The description is copied and checked before anything in the model changes.
    const Compressed compressed = Read(found->second);
    tinygltf::BufferView& view = model_.bufferViews[view_index];
    // The bytes are fully decoded before AddBuffer runs, so a list of buffers that moves as it
    // grows cannot pull the source away during the read.
    view.buffer = AddBuffer(model_, Decoded(compressed));
    view.byteOffset = 0;
    view.byteLength = model_.buffers[view.buffer].data.size();
  }

 private:
  core::FileError Fault(const std::string& cause) const {
    return core::FileError(path_, "buffer view " + std::to_string(view_) + ": its meshopt data " + cause);
  }

  Compressed Read(const tinygltf::Value& extension) const {
    if (!extension.IsObject()) throw Fault("is described by no object");
    Compressed c;
    // A missing buffer becomes a number past the limit, which may turn negative as an int; the
    // test below covers both ends.
    c.buffer = static_cast<int>(Unsigned(extension, "buffer", kMostDecodedBytes + 1));
    c.offset = Unsigned(extension, "byteOffset", 0);
    c.length = Unsigned(extension, "byteLength", kMostDecodedBytes + 1);
    c.stride = Unsigned(extension, "byteStride", 0);
    c.count = Unsigned(extension, "count", kMostDecodedBytes + 1);
    c.mode = Text(extension, "mode", "");
    c.filter = Text(extension, "filter", "NONE");
    if (c.buffer < 0 || static_cast<std::size_t>(c.buffer) >= model_.buffers.size()) throw Fault("names a buffer that does not exist");
    const std::size_t size = model_.buffers[c.buffer].data.size();
    // Comparing with size - offset avoids a sum that could wrap, and the first test keeps the
    // difference from going below 0. With 100 bytes and an offset of 40, a length up to 60 passes.
    if (c.offset > size || c.length > size - c.offset) throw Fault("reaches outside its buffer");
    CheckShape(c);
    return c;
  }

  // What meshoptimizer's decoders take; the sizes they would write, bounded.
  void CheckShape(const Compressed& c) const {
    const bool attributes = c.mode == "ATTRIBUTES", triangles = c.mode == "TRIANGLES", indices = c.mode == "INDICES";
    if (!attributes && !triangles && !indices) throw Fault("has the mode \"" + c.mode + "\", none of the extension's");
    // Attributes take a multiple of 4 from 4 to 256 bytes, the two index modes 2 or 4. The
    // decoders assert these sizes instead of returning an error, so they must be settled here.
    if (attributes ? c.stride == 0 || c.stride > 256 || c.stride % 4 != 0 : c.stride != 2 && c.stride != 4) {
      throw Fault("has a stride of " + std::to_string(c.stride) + " bytes, which its mode does not take");
    }
    if (triangles && c.count % 3 != 0) throw Fault("holds triangles of " + std::to_string(c.count) + " indices, not a multiple of 3");
    // Bounding the count here, after the stride, keeps their product below from wrapping.
    if (c.count > kMostElements) {
      throw Fault("holds " + std::to_string(c.count) + " elements; the import takes at most " + std::to_string(kMostElements));
    }
    // Filters apply to attributes alone: the octahedral one needs 4 or 8 bytes an element, the
    // quaternion one 8, and the exponential one works on any stride passed above.
    const bool filter_fits = c.filter == "NONE" ||
                             (attributes && ((c.filter == "OCTAHEDRAL" && (c.stride == 4 || c.stride == 8)) ||
                                             (c.filter == "QUATERNION" && c.stride == 8) || c.filter == "EXPONENTIAL"));
    if (!filter_fits) throw Fault("has the filter \"" + c.filter + "\", which its mode and stride do not take");
    // The view is counted before its memory is asked for: 1000 elements of 12 bytes add 12000. The
    // method can be const because the total is held by reference.
    decoded_ += c.count * c.stride;
    if (decoded_ > kMostDecodedBytes) {
      throw Fault("takes the decoded data past " + std::to_string(kMostDecodedBytes) + " bytes, more than the import reads");
    }
  }

  std::vector<unsigned char> Decoded(const Compressed& c) const {
    // The decoders write exactly count * stride bytes, relying on the checks made in Read.
    std::vector<unsigned char> bytes(c.count * c.stride);
    const unsigned char* source = model_.buffers[c.buffer].data.data() + c.offset;
    const int status = c.mode == "ATTRIBUTES" ? meshopt_decodeVertexBuffer(bytes.data(), c.count, c.stride, source, c.length)
                       : c.mode == "TRIANGLES" ? meshopt_decodeIndexBuffer(bytes.data(), c.count, c.stride, source, c.length)
                                               : meshopt_decodeIndexSequence(bytes.data(), c.count, c.stride, source, c.length);
    // A status other than 0 means the stream is malformed or of the wrong length.
    if (status != 0) throw Fault("cannot be decoded");
    // Filters work in place on the decoded elements and keep their size, so they must follow the
    // decoding; at most one of the three names matches.
    if (c.filter == "OCTAHEDRAL") meshopt_decodeFilterOct(bytes.data(), c.count, c.stride);
    if (c.filter == "QUATERNION") meshopt_decodeFilterQuat(bytes.data(), c.count, c.stride);
    if (c.filter == "EXPONENTIAL") meshopt_decodeFilterExp(bytes.data(), c.count, c.stride);
    return bytes;
  }

  tinygltf::Model& model_;
  const std::string& path_;
  std::size_t& decoded_;
  // The view being decoded, kept for the error messages.
  int view_ = 0;
};

}  // namespace

// Works through the views in order and changes the model as it goes, so an error at one view
// leaves the earlier ones already pointing at their decoded buffers.
void DecodeMeshoptViews(tinygltf::Model& model, const std::string& path, std::size_t& decoded) {
  ViewDecoder decoder(model, path, decoded);
  const int views = static_cast<int>(model.bufferViews.size());
  for (int view = 0; view < views; ++view) decoder.Decode(view);
}

}  // namespace marionette::tool::import
