// The memory a character file may take once read: counted as its lists are
// made, refused past the record's allowance before it is taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/model_layout.h"
#include "model/model_reader.h"
#include "model/model_records.h"

namespace marionette {
namespace {

// A one-dimensional list header of `count` elements from 0, then `count`
// elements of `element_bytes` zero bytes each (empty meshes and empty tracks
// are all zeros), then `after` zero bytes.
std::vector<std::uint8_t> ZeroList(std::vector<std::uint8_t> before, std::uint32_t count,
                                   std::size_t element_bytes, std::size_t after) {
  before.insert(before.end(), {1, 0});
  for (int i = 0; i < 4; ++i) before.push_back(std::uint8_t(count >> (8 * i)));
  before.insert(before.end(), {0, 0, 0, 0});
  before.resize(before.size() + count * element_bytes + after, 0);
  return before;
}

std::string ReadError(const std::vector<std::uint8_t>& bytes, std::int64_t& offset) {
  ModelRecord model;
  try {
    ReadModelRecord(bytes, "many.ani", model);
  } catch (const core::FileError& error) {
    offset = error.Offset();
    return error.what();
  }
  return "read";
}

std::string MemoryMessage(std::uint64_t allowed) {
  return "the record would take more than its " + std::to_string(allowed) + " bytes of memory";
}

// No meshes, no bones, one animation (empty label, last frame, unused) and
// then its track list: an empty track is 14 bytes in the file and some 200
// in memory.
TEST(ModelMemory, ManyEmptyTracksAreRefusedPastEightTimesTheFileSize) {
  const std::vector<std::uint8_t> before_tracks = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0,
                                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto bytes = ZeroList(before_tracks, 100'000, kFewestTrackBytes, 4);
  std::int64_t offset = -1;
  EXPECT_EQ(ReadError(bytes, offset),
            "many.ani: byte 24: " + MemoryMessage(kMemoryPerFileByte * bytes.size()));
  EXPECT_EQ(offset, 24);
}

// Empty meshes take less than eight times their bytes, so a file of them
// large enough meets the absolute cap first.
TEST(ModelMemory, NoFileTakesMoreThanTheCap) {
  static_assert(sizeof(MeshRecord) < kMemoryPerFileByte * kFewestMeshBytes);
  const auto count = static_cast<std::uint32_t>(kMaxModelMemory / sizeof(MeshRecord) + 1);
  const auto bytes = ZeroList({}, count, kFewestMeshBytes, 8);
  std::int64_t offset = -1;
  EXPECT_EQ(ReadError(bytes, offset), "many.ani: byte 0: " + MemoryMessage(kMaxModelMemory));
}

}  // namespace
}  // namespace marionette
