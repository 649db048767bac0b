#pragma once
// The one place a file is read whole into memory: a regular file of at most a
// stated size, refused at once when it is anything else, so that a FIFO never
// blocks and a device never fills memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors.h"

namespace core {

namespace read_whole_file_detail {

inline const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "of an unknown kind";
}

// An open file descriptor, closed on every way out.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { close(descriptor_); }
  int Descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace read_whole_file_detail

// Every byte of the regular file at `path`, which may hold at most
// `max_bytes`. A file that cannot be opened (missing, not permitted), that is
// not a regular file (a directory, a FIFO, a device), that is larger than
// `max_bytes` or that cannot be read is a FileError naming it.
inline std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t max_bytes) {
  using namespace read_whole_file_detail;
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) throw FileError(path, std::string("cannot be opened: ") + std::strerror(errno));
  const OpenFile file(descriptor);
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    throw FileError(path, std::string("cannot be read: ") + std::strerror(errno));
  }
  if (!S_ISREG(status.st_mode)) {
    throw FileError(path, std::string("is ") + KindOf(status.st_mode) + ", not a regular file");
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size > max_bytes) {
    throw FileError(path, "is " + std::to_string(size) + " bytes, more than the " +
                              std::to_string(max_bytes) + " allowed");
  }
  std::vector<std::uint8_t> bytes(size);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = read(descriptor, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(path, std::string("cannot be read: ") + std::strerror(errno));
    if (got == 0) break;  // cut short since it was measured: what is there is the file
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

// Runs `make`, which makes something of the file at `path`: running out of
// memory on the way is a FileError naming the file, like any other fault of it.
template <class Make>
auto MakeFromFile(const std::string& path, Make make) -> decltype(make()) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    throw FileError(path, "not enough memory to read it");
  } catch (const std::length_error&) {
    throw FileError(path, "too large to hold in memory");
  }
}

}  // namespace core
