#include "gltf_load.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <span>

#include "compressed_meshes.h"
#include "core/errors.h"
#include "core/file_format.h"
#include "core/read_whole_file.h"
#include "gltf_pictures.h"
#include "gltf_refusals.h"
#include "parser_input.h"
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
  bool string(string_t& text) override {
    if (keys_.size() == 2 && keys_[0] == "asset" && keys_[1] == "version") version_ = text;
    return Value();
  }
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
  // At the start of the token that broke it, which is quoted (as far as it is printable).
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception&) override {
    if (position > json_size_) throw core::FileError(path_, "its JSON text ends before it is complete");
    const std::size_t start = json_start_ + position - std::min(position, std::max<std::size_t>(token.size(), 1));
    std::string quoted = token.substr(0, 24);
    const bool printable = std::all_of(quoted.begin(), quoted.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
    throw core::FileError(path_, "its JSON text is broken at byte " + std::to_string(start) +
                                     (printable && !quoted.empty() ? " (" + quoted + ")" : ""));
  }

  int BuffersWithoutUri() const { return buffers_without_uri_; }
  // The asset's "version", empty when it names none.
  const std::string& Version() const { return version_; }
  void Spans(std::size_t start, std::size_t size) { json_start_ = start, json_size_ = size; }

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
  std::string version_;
  std::size_t json_start_ = 0, json_size_ = 0;  // where the JSON text lies in the file
};

std::uint32_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

// The binary form's header and chunks: a version 2 file as long as it says,
// its JSON chunk first, then at most a binary chunk within it.
void CheckBinaryLayout(const std::string& path, std::span<const std::uint8_t> bytes) {
  const auto refuse = [&](const std::string& reason) { throw core::FileError(path, reason); };
  if (bytes.size() < 20) refuse("binary glTF cut short in its header (" + std::to_string(bytes.size()) + " bytes)");
  const std::uint32_t version = Word(bytes, 4), length = Word(bytes, 8);
  if (version == 1) refuse("a binary glTF 1.0 file; only glTF 2.0 can be imported");
  if (version != 2) refuse("binary glTF of version " + std::to_string(version) + "; only glTF 2.0 can be imported");
  if (length > bytes.size()) {
    refuse("its header says " + std::to_string(length) + " bytes, but the file holds " + std::to_string(bytes.size()));
  }
  const std::uint64_t json_end = 20 + std::uint64_t{Word(bytes, 12)};
  if (std::memcmp(bytes.data() + 16, "JSON", 4) != 0) refuse("its first chunk is not the JSON chunk");
  if (Word(bytes, 12) == 0 || json_end > length) {
    refuse("its JSON chunk of " + std::to_string(Word(bytes, 12)) + " bytes reaches past the file's " +
           std::to_string(length) + " bytes");
  }
  if (json_end == length) return;
  if (json_end + 12 > length) refuse("a chunk after the JSON chunk is cut short at byte " + std::to_string(length));
  const std::uint32_t binary = Word(bytes, json_end);
  if (std::memcmp(bytes.data() + json_end + 4, "BIN\0", 4) != 0) refuse("its second chunk is not the binary chunk");
  if (binary % 4 != 0 || json_end + 8 + binary > length) {
    refuse("its binary chunk of " + std::to_string(binary) + " bytes reaches past the file's end or is not padded to 4 bytes");
  }
}

// glTF 1.0 files are laid out otherwise: named as what they are, not as
// what they lack.
void CheckVersion(const std::string& path, const std::string& version) {
  if (version.empty()) throw core::FileError(path, "its \"asset\" names no glTF version; only glTF 2.0 can be imported");
  if (version.rfind("2.", 0) == 0) return;
  if (version.rfind("1.", 0) == 0 || version == "1") {
    throw core::FileError(path, "a glTF 1.0 file (version \"" + version + "\"); only glTF 2.0 can be imported");
  }
  throw core::FileError(path, "glTF version \"" + version + "\"; only glTF 2.0 can be imported");
}

void CheckJsonBounds(const std::string& path, std::span<const std::uint8_t> bytes) {
  JsonCounter counter(path);
  const std::span<const std::uint8_t> json = JsonPart(bytes);
  counter.Spans(IsBinaryGltf(bytes) ? 20 : 0, json.size());
  nlohmann::json::sax_parse(json.begin(), json.end(), &counter, nlohmann::json::input_format_t::json, true);
  CheckVersion(path, counter.Version());
  if (IsBinaryGltf(bytes) && counter.BuffersWithoutUri() > 1) {
    throw core::FileError(path, std::to_string(counter.BuffersWithoutUri()) +
                                    " buffers without a uri; only the first may use the binary chunk");
  }
}

// What the reading has taken so far, shared by the callbacks below.
struct Reading {
  std::size_t bytes = 0;
};

// The files a .gltf names, read as the file itself is, within its bound in all.
bool ReadNamedFile(std::vector<unsigned char>* out, std::string* error, const std::string& name, void* user) {
  Reading& reading = *static_cast<Reading*>(user);
  try {
    *out = core::ReadWholeFile(name, kMaxGltfBytes - reading.bytes);
    reading.bytes += out->size();
    return true;
  } catch (const core::FileError& fault) {
    if (error != nullptr) *error += fault.what();
    return false;
  }
}

bool FileExists(const std::string& name, void*) { return std::filesystem::is_regular_file(name); }
std::string SameName(const std::string& name, void*) { return name; }

}  // namespace

// The binary or the JSON form, told apart by the first bytes, whatever the
// file's name; a .gltf's other files are looked for beside it.
tinygltf::Model LoadGltf(const std::string& path, std::vector<std::string>& warnings) {
  return core::MakeFromFile(path, [&] {
    std::vector<std::uint8_t> bytes = core::ReadWholeFile(path, kMaxGltfBytes);
    RefuseOtherFormats(path, bytes);
    if (IsBinaryGltf(bytes)) CheckBinaryLayout(path, bytes);
    CheckJsonBounds(path, bytes);
    bytes = ForTheParser(std::move(bytes));
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const auto size = static_cast<unsigned int>(bytes.size());
    tinygltf::Model model;
    Reading reading{bytes.size()};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&FileExists, &SameName, &ReadNamedFile, nullptr, &reading});
    loader.SetImageLoader(&KeepPictureBytes, nullptr);
    std::string error, warning;
    const bool loaded =
        IsBinaryGltf(bytes)
            ? loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), size, folder)
            : loader.LoadASCIIFromString(&model, &error, &warning, reinterpret_cast<const char*>(bytes.data()),
                                         size, folder);
    if (!loaded) throw core::FileError(path, InOurWords(error));
    CheckRequiredExtensions(model, path);
    DecodeCompressedData(model, path);
    DecodeUsedPictures(model, folder, warnings);
    return model;
  });
}

}  // namespace marionette::tool::import
