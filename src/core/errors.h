#pragma once
// The few kinds of error the program raises. Each is raised where the fault
// is seen and travels up to the nearest handler.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace core {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An index outside an indexed list, any access to an empty list, or the
// upper bound of an empty list.
class IndexOutOfRange : public Error {
 public:
  using Error::Error;
};

// A 16-bit (or other fixed-width) integer result that does not fit.
class Overflow : public Error {
 public:
  using Error::Error;
};

// A float result beyond the 32-bit range, or not a number.
class FloatingPoint : public Error {
 public:
  using Error::Error;
};

// A platform call that failed: the operation's name and the reason.
class PlatformError : public Error {
 public:
  PlatformError(const std::string& operation, const std::string& reason)
      : Error(operation + ": " + reason), operation_(operation) {}
  const std::string& Operation() const { return operation_; }

 private:
  std::string operation_;
};

// A file that cannot be opened or does not hold what it must; names the
// file and, for content faults, the byte offset where the fault was seen.
class FileError : public Error {
 public:
  FileError(const std::string& path, const std::string& reason)
      : Error(path + ": " + reason) {}
  FileError(const std::string& path, std::int64_t offset, const std::string& reason)
      : Error(path + ": byte " + std::to_string(offset) + ": " + reason), offset_(offset) {}
  // -1 when the fault has no place in the file (it could not be opened).
  std::int64_t Offset() const { return offset_; }

 private:
  std::int64_t offset_ = -1;
};

// Raises again, with `text` for its words, an error of the kind of `error`:
// a fault told once more where it is understood (the file it comes from and
// the place in it). The kinds that animating and drawing raise keep their
// kind; any other comes back as an Error.
[[noreturn]] inline void RaiseRetold(const Error& error, const std::string& text) {
  if (dynamic_cast<const IndexOutOfRange*>(&error)) throw IndexOutOfRange(text);
  if (dynamic_cast<const Overflow*>(&error)) throw Overflow(text);
  if (dynamic_cast<const FloatingPoint*>(&error)) throw FloatingPoint(text);
  throw Error(text);
}

}  // namespace core
