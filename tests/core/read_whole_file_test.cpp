/*
 * Checks that a regular file within the limit is read whole and that anything else is refused with
 * a FileError. Each test works in its own temporary folder; the refusal cases build one unsuitable
 * path there and compare the complete message. A last test covers MakeFromFile, which turns memory
 * failures into the same error type.
 */
#include "core/read_whole_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 1048576 bytes; the expected text of the over_the_limit case spells out this number and the next,
// so they change together.
constexpr std::size_t kLimit = 1 << 20;

class ReadWholeFile : public testing::Test {
 protected:
  // Process id and test name keep parallel runs apart. A parameterised test's name contains a
  // slash, so the folder can be two levels deep, which create_directories handles.
  ReadWholeFile()
      : dir_(fs::temp_directory_path() /
             (std::string("marionette-read-") + std::to_string(getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir_);
  }
  ~ReadWholeFile() override { fs::remove_all(dir_); }

  // Each call replaces file.bin, and the stream is closed before the path is returned.
  std::string Write(const std::vector<std::uint8_t>& bytes) const {
    const std::string path = (dir_ / "file.bin").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path dir_;
};

TEST_F(ReadWholeFile, GivesEveryByteOfAFileOfManyChunks) {
  std::vector<std::uint8_t> bytes(200'003);
  // The pattern repeats every 251 bytes, out of step with power-of-two chunks, so a chunk lost,
  // repeated or swapped shows up.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 % 251);
  EXPECT_EQ(core::ReadWholeFile(Write(bytes), kLimit), bytes);
  // A size equal to the limit is still accepted.
  EXPECT_EQ(core::ReadWholeFile(Write(bytes), bytes.size()), bytes);
  EXPECT_TRUE(core::ReadWholeFile(Write({}), kLimit).empty());
}

// What stands at the path, made in the test's folder; returns the path.
struct Hostile {
  const char* name;
  std::function<std::string(const fs::path& dir)> make;
  const char* reason;  // what the error says after the path
};

// GoogleTest finds this by its name and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const Hostile& test, std::ostream* out) { *out << test.name; }

std::string MakeFifo(const fs::path& dir) {
  const std::string path = (dir / "fifo").string();
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
  return path;
}

std::string MakeSocket(const fs::path& dir) {
  const std::string path = (dir / "socket").string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed address and the byte left over keep the path terminated.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const int end = socket(AF_UNIX, SOCK_STREAM, 0);
  if (bind(end, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("bind");
  }
  // Closing the descriptor leaves the socket's entry in the folder, which is what the test opens.
  close(end);
  return path;
}

// The refusal has to concern the link's target: the expected reason is a device, not a link.
std::string LinkToZero(const fs::path& dir) {
  fs::create_symlink("/dev/zero", dir / "zero");
  return (dir / "zero").string();
}

// Holes only: a size over the limit takes no disk.
std::string MakeSparse(const fs::path& dir) {
  const std::string path = (dir / "sparse").string();
  std::ofstream{path};
  // Extends the empty file to 1048577 bytes, one over the limit.
  if (truncate(path.c_str(), kLimit + 1) != 0) throw std::runtime_error("truncate");
  return path;
}

class Refused : public ReadWholeFile, public testing::WithParamInterface<Hostile> {};

// Each is refused at once, without reading: a FIFO without a writer would
// block a reader for ever, /dev/zero would fill memory.
TEST_P(Refused, AtOnceWithAFileErrorNamingItAndTheReason) {
  const std::string path = GetParam().make(dir_);
  try {
    core::ReadWholeFile(path, kLimit);
    ADD_FAILURE() << path << " was read";
  } catch (const core::FileError& error) {
    // The whole message is compared, so the wording for each kind of path is fixed here; -1 is the
    // offset expected when no byte position is involved.
    EXPECT_EQ(std::string(error.what()), path + ": " + GetParam().reason);
    EXPECT_EQ(error.Offset(), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Refused,
    testing::Values(
        Hostile{"missing", [](const fs::path& d) { return (d / "missing").string(); },
                "cannot be opened: No such file or directory"},
        Hostile{"directory", [](const fs::path& d) { return d.string(); },
                "is a directory, not a regular file"},
        Hostile{"fifo", MakeFifo, "is a FIFO, not a regular file"},
        Hostile{"socket", MakeSocket, "cannot be opened: No such device or address"},
        Hostile{"symlink_to_dev_zero", LinkToZero, "is a device, not a regular file"},
        Hostile{"over_the_limit", MakeSparse, "is 1048577 bytes, more than the 1048576 allowed"}),
    [](const auto& info) { return std::string(info.param.name); });

// The callable's result is passed through. Both bad_alloc and length_error, which a vector throws
// for an impossible size, must arrive as a FileError.
TEST(MakeFromFile, RunningOutOfMemoryIsAFileErrorNamingTheFile) {
  EXPECT_EQ(core::MakeFromFile("x.ani", [] { return 7; }), 7);
  const std::function<void()> failures[] = {[] { throw std::bad_alloc(); },
                                            [] { throw std::length_error("vector"); }};
  for (const auto& fail : failures) {
    try {
      core::MakeFromFile("x.ani", fail);
      ADD_FAILURE() << "no error";
    } catch (const core::FileError& error) {
      // rfind from position 0 can only match at the start, so this tests for the prefix.
      EXPECT_EQ(std::string(error.what()).rfind("x.ani: ", 0), 0u) << error.what();
    }
  }
}

}  // namespace
