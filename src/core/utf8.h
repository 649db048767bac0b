#pragma once
// UTF-8 text read one code point at a time.
#include <cstddef>
#include <string_view>

namespace core {

// What a malformed sequence reads as.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Takes the next code point off the front of UTF-8 `text`, which must not be
// empty. A malformed sequence (a byte that starts none, a sequence cut short,
// an overlong form, a surrogate, a value above U+10FFFF) reads as U+FFFD and
// takes its first byte only: decoding goes on at the byte after it.
inline char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x80) {
    text.remove_prefix(1);
    return lead;
  }
  // 0xC0 and 0xC1 could only start overlong forms, 0xF5 and up values above U+10FFFF.
  const std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  bool valid = length != 0 && text.size() >= length;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; valid && i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    valid = (byte & 0xC0) == 0x80;
    code = code << 6 | (byte & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  valid = valid && code >= kShortest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  text.remove_prefix(valid ? length : 1);
  return valid ? code : kReplacementCharacter;
}

}  // namespace core
