#include "core/read_whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ReadWholeFile : public testing::Test {
 protected:
  ReadWholeFile()
      : dir_(fs::temp_directory_path() /
             (std::string("marionette-read-") + testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir_);
  }
  ~ReadWholeFile() override { fs::remove_all(dir_); }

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
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 % 251);
  EXPECT_EQ(core::ReadWholeFile(Write(bytes)), bytes);
  EXPECT_TRUE(core::ReadWholeFile(Write({})).empty());
}

TEST_F(ReadWholeFile, AFileThatCannotBeOpenedOrReadIsAFileErrorNamingIt) {
  for (const fs::path& path : {dir_ / "missing.bin", dir_}) {
    try {
      core::ReadWholeFile(path.string());
      ADD_FAILURE() << path << " was read";
    } catch (const core::FileError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(path.string() + ": cannot be", 0), 0) << error.what();
      EXPECT_EQ(error.Offset(), -1);
    }
  }
}

}  // namespace
