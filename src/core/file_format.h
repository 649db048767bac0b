#pragma once
// Names the common file formats by their first bytes, so that a reader handed
// the wrong kind of file can say what it was given.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace core {

namespace file_format_detail {

struct Signature {
  std::string_view first_bytes;
  const char* format;
};

using namespace std::string_view_literals;
inline constexpr std::array kSignatures = {
    Signature{"BM"sv, "a BMP picture"},
    Signature{"\x89PNG\r\n\x1a\n"sv, "a PNG picture"},
    Signature{"\xFF\xD8\xFF"sv, "a JPEG picture"},
    Signature{"GIF8"sv, "a GIF picture"},
    Signature{"II*\0"sv, "a TIFF picture"},
    Signature{"MM\0*"sv, "a TIFF picture"},
    Signature{"RIFF"sv, "a RIFF file (WebP, WAV or AVI)"},
    Signature{"glTF"sv, "a binary glTF model"},
    Signature{"{"sv, "a JSON text, such as a glTF model"},
    Signature{"PK\x03\x04"sv, "a ZIP archive"},
    Signature{"\x1F\x8B"sv, "a gzip file"},
    Signature{"\x7F" "ELF"sv, "an executable"},
    Signature{"%PDF"sv, "a PDF document"},
};

}  // namespace file_format_detail

// "a BMP picture", "a ZIP archive", ... for a file that begins with that
// format's signature; nothing for any other.
inline std::optional<const char*> KnownFormat(std::span<const std::uint8_t> bytes) {
  for (const auto& signature : file_format_detail::kSignatures) {
    const std::string_view first = signature.first_bytes;
    if (bytes.size() >= first.size() &&
        std::equal(first.begin(), first.end(), bytes.begin(),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
      return signature.format;
    }
  }
  return std::nullopt;
}

}  // namespace core
