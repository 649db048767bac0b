#pragma once
// Sequential little-endian reading from a byte buffer. Every read is checked
// against the bytes left; a fault is a FileError naming the byte offset.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "core/errors.h"

namespace marionette {

static_assert(std::endian::native == std::endian::little, "the file is little-endian");

class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> bytes, std::string path)
      : bytes_(bytes), path_(std::move(path)) {}

  std::size_t Offset() const { return offset_; }
  std::size_t Remaining() const { return bytes_.size() - offset_; }

  // Copies the next sizeof(T) bytes into a trivially copyable value.
  template <class T>
  T Read() {
    T value;
    std::memcpy(&value, Take(sizeof(T)), sizeof(T));
    return value;
  }
  std::string ReadText() {
    const auto length = Read<std::int16_t>();
    if (length < 0) Fail(offset_ - 2, "negative text length");
    const auto* start = Take(static_cast<std::size_t>(length));
    return std::string(reinterpret_cast<const char*>(start), static_cast<std::size_t>(length));
  }

  [[noreturn]] void Fail(std::size_t at, const std::string& reason) const {
    throw core::FileError(path_, static_cast<std::int64_t>(at), reason);
  }

 private:
  const std::uint8_t* Take(std::size_t size) {
    if (size > Remaining()) Fail(offset_, "file ends early");
    const auto* start = bytes_.data() + offset_;
    offset_ += size;
    return start;
  }

  std::span<const std::uint8_t> bytes_;
  std::string path_;
  std::size_t offset_ = 0;
};

}  // namespace marionette
