#include "gltf_load.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <span>

#include "compressed_meshes.h"
#include "core/errors.h"
#include "core/file_format.h"
#include "core/read_whole_file.h"
#include "parser_input.h"
#include "platform/gdi/picture.h"
#include "required_extensions.h"

namespace marionette::tool::import {
namespace {

// Larger than any figure of 20 parts of 32,767 vertices with its pictures;
// the files a .gltf names count towards it too.
constexpr std::size_t kMaxGltfBytes = std::size_t{256} << 20;
// tinygltf holds every JSON value in a larger object of its own, and reads
// nested values by recursion: both are bounded before it starts.
constexpr std::size_t kMostJsonValues = std::size_t{1} << 20;
constexpr std::size_t kDeepestJson = 64;
// Decoded picture texels in all: four pictures of the largest size.
constexpr std::size_t kMostTexels = std::size_t{4} * platform::kMaxSurfaceSide * platform::kMaxSurfaceSide;

bool IsBinaryGltf(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

// A file that begins as another known format does is named as that format
// instead of getting the JSON parser's complaint about its first byte.
void RefuseOtherFormats(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const auto format = core::KnownFormat(bytes);
  if (format && !IsBinaryGltf(bytes) && bytes.front() != '{') {
    throw core::FileError(path, std::string("not a glTF file (it is ") + *format + ")");
  }
}

// tinygltf's messages end in newlines and may hold several: one line for ours.
std::string OneLine(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

// The JSON chunk of a binary file (as much of it as the file holds), or the whole text.
std::span<const std::uint8_t> JsonPart(std::span<const std::uint8_t> bytes) {
  if (!IsBinaryGltf(bytes)) return bytes;
  if (bytes.size() < 20) return {};
  std::uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, sizeof length);
  return bytes.subspan(20, std::min<std::size_t>(length, bytes.size() - 20));
}

// Counts the JSON's values and depth, and the buffers without a uri, each of
// which tinygltf fills with its own copy of a binary file's data (but for
// meshopt's fallback buffers, which ForTheParser fills).
class JsonCounter : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit JsonCounter(const std::string& path) : path_(path) {}

  bool null() override { return Value(); }
  bool boolean(bool value) override {
    if (value && keys_.size() == 5 && keys_[0] == "buffers" && keys_[2] == "extensions" &&
        keys_[3] == "EXT_meshopt_compression" && keys_[4] == "fallback") {
      buffer_is_fallback_ = true;
    }
    return Value();
  }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(); }
  bool end_object() override {
    if (keys_.size() == 3 && keys_[0] == "buffers" && !buffer_has_uri_ && !buffer_is_fallback_) ++buffers_without_uri_;
    return Close();
  }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    keys_.back() = key;
    if (keys_.size() == 3 && keys_[0] == "buffers" && key == "uri") buffer_has_uri_ = true;
    return true;
  }
  // Malformed JSON is tinygltf's to name.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  int BuffersWithoutUri() const { return buffers_without_uri_; }

 private:
  bool Value() {
    if (++values_ > kMostJsonValues) {
      throw core::FileError(path_, "more than " + std::to_string(kMostJsonValues) + " JSON values; a figure the import takes has far fewer");
    }
    return true;
  }
  bool Open() {
    Value();
    if (keys_.size() >= kDeepestJson) {
      throw core::FileError(path_, "JSON nested more than " + std::to_string(kDeepestJson) + " deep");
    }
    keys_.emplace_back();
    buffer_has_uri_ = buffer_has_uri_ && keys_.size() > 3;
    buffer_is_fallback_ = buffer_is_fallback_ && keys_.size() > 3;
    return true;
  }
  bool Close() {
    keys_.pop_back();
    return true;
  }

  const std::string& path_;
  std::size_t values_ = 0;
  std::vector<std::string> keys_;  // the key being read at each depth
  bool buffer_has_uri_ = false;
  bool buffer_is_fallback_ = false;  // a meshopt fallback, which holds no data
  int buffers_without_uri_ = 0;
};

void CheckJsonBounds(const std::string& path, std::span<const std::uint8_t> bytes) {
  JsonCounter counter(path);
  const std::span<const std::uint8_t> json = JsonPart(bytes);
  nlohmann::json::sax_parse(json.begin(), json.end(), &counter, nlohmann::json::input_format_t::json, false);
  if (IsBinaryGltf(bytes) && counter.BuffersWithoutUri() > 1) {
    throw core::FileError(path, std::to_string(counter.BuffersWithoutUri()) +
                                    " buffers without a uri; only the first may use the binary chunk");
  }
}

// What the reading has taken so far, shared by the callbacks below.
struct Reading {
  tinygltf::Model& model;
  std::size_t bytes = 0;
  std::size_t texels = 0;
};

// The files a .gltf names, read as the file itself is, within its bound in all.
bool ReadNamedFile(std::vector<unsigned char>* out, std::string* error, const std::string& name, void* user) {
  Reading& reading = *static_cast<Reading*>(user);
  try {
    *out = core::ReadWholeFile(name, kMaxGltfBytes - reading.bytes);
    reading.bytes += out->size();
    return true;
  } catch (const core::FileError& fault) {
    if (error != nullptr) *error += std::string(fault.what()) + "\n";
    return false;
  }
}

bool FileExists(const std::string& name, void*) { return std::filesystem::is_regular_file(name); }
std::string SameName(const std::string& name, void*) { return name; }

// A picture's bytes within its buffer (tinygltf does not check that), its
// size at most the surfaces' before it is decoded, and the texels of all
// pictures within kMostTexels.
bool DecodePicture(tinygltf::Image* image, int index, std::string* error, std::string* warning, int width,
                   int height, const unsigned char* bytes, int size, void* user) {
  Reading& reading = *static_cast<Reading*>(user);
  const std::string name = "image " + std::to_string(index);
  try {
    if (image->bufferView >= 0) {
      const tinygltf::BufferView& view = reading.model.bufferViews[image->bufferView];
      const std::size_t buffer_size = reading.model.buffers[view.buffer].data.size();
      if (view.byteOffset > buffer_size || view.byteLength > buffer_size - view.byteOffset) {
        throw core::FileError(name, "its buffer view reaches outside its buffer");
      }
    }
    const platform::PictureSize picture =
        platform::ReadPictureHeader(name, std::span(bytes, static_cast<std::size_t>(size)));
    reading.texels += static_cast<std::size_t>(picture.width) * picture.height;
    if (reading.texels > kMostTexels) {
      throw core::FileError(name, "the pictures hold more than " + std::to_string(kMostTexels) + " texels in all");
    }
  } catch (const core::FileError& fault) {
    *error += std::string(fault.what()) + "\n";
    return false;
  }
  if (tinygltf::LoadImageData(image, index, error, warning, width, height, bytes, size, nullptr)) return true;
  *error = name + ": cannot be decoded\n";
  return false;
}

}  // namespace

// The binary or the JSON form, told apart by the first bytes, whatever the
// file's name; a .gltf's other files are looked for beside it.
tinygltf::Model LoadGltf(const std::string& path) {
  return core::MakeFromFile(path, [&] {
    std::vector<std::uint8_t> bytes = core::ReadWholeFile(path, kMaxGltfBytes);
    RefuseOtherFormats(path, bytes);
    CheckJsonBounds(path, bytes);
    bytes = ForTheParser(std::move(bytes));
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const auto size = static_cast<unsigned int>(bytes.size());
    tinygltf::Model model;
    Reading reading{model, bytes.size()};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&FileExists, &SameName, &ReadNamedFile, nullptr, &reading});
    loader.SetImageLoader(&DecodePicture, &reading);
    std::string error, warning;
    const bool loaded =
        IsBinaryGltf(bytes)
            ? loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), size, folder)
            : loader.LoadASCIIFromString(&model, &error, &warning, reinterpret_cast<const char*>(bytes.data()),
                                         size, folder);
    if (!loaded) throw core::FileError(path, error.empty() ? "not a glTF 2.0 file" : OneLine(error));
    CheckRequiredExtensions(model, path);
    DecodeCompressedData(model, path);
    return model;
  });
}

}  // namespace marionette::tool::import
