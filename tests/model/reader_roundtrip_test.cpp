// The reader against the writer, the reference files and damaged files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/read_whole_file.h"
#include "model/load_model.h"
#include "model/model_reader.h"
#include "model/model_writer.h"
#include "model_fixtures.h"

namespace marionette {
namespace {

// A damaged input leaves this helper as the reader's core::FileError, which the tests below catch.
ModelRecord Read(const std::vector<std::uint8_t>& bytes) {
  ModelRecord model;
  ReadModelRecord(bytes, "test.ani", model);
  return model;
}

// The writer gives every empty list no dimensions, where a file may give it
// one dimension and no elements; apart from that a file reads back unchanged.
TEST(ModelReader, ReferenceFilesSurviveWritingAndReadingAgain) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MARIONETTE_VECTORS_DIR)) {
    if (entry.path().extension() != ".ani") continue;
    const std::string path = entry.path().string();
    const auto bytes = core::ReadWholeFile(path, kMaxCharacterFileBytes);
    ModelRecord model;
    try {
      ReadModelRecord(bytes, path, model);
    } catch (const core::FileError&) {
      continue;  // the damaged references are read by the pose tests
    }
    ++files;
    // The first writing brings empty lists to the writer's form. The second is therefore compared
    // with the first, not with the bytes of the file.
    const auto written = SerializeModel(model);
    EXPECT_EQ(SerializeModel(Read(written)), written) << entry.path();
  }
  // Without a least count an empty directory, or one where every file was refused, would pass with
  // nothing compared.
  EXPECT_GE(files, 6);
}

// Writing back what was read compares the writer with itself: a field the
// reader drops is dropped both times. The walk has no empty list of one
// dimension, so its bytes must come back exactly.
TEST(ModelReader, TheWalkIsWrittenBackByteForByte) {
  const auto bytes = core::ReadWholeFile(MARIONETTE_VECTORS_DIR "/0100-walk.ani", kMaxCharacterFileBytes);
  // Without this check an empty input would not be told apart from a reference worth comparing.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(SerializeModel(Read(bytes)), bytes);
}

TEST(ModelReader, EmptyModelIsTwelveBytes) {
  const auto bytes = SerializeModel(ModelRecord{});
  // An empty list is written as its two-byte number of dimensions alone, with no count or lower
  // bound. The whole record is then six fields of two bytes.
  EXPECT_EQ(bytes.size(), 12u);
  const auto model = Read(bytes);
  EXPECT_TRUE(model.Meshes.Empty());
  EXPECT_TRUE(model.Bones.Empty());
  EXPECT_TRUE(model.Anims.Empty());
  EXPECT_EQ(model.BoneCount, 0);
}

TEST(ModelReader, RecordSizesFollowTheLayout) {
  ModelRecord model;
  model.Bones.Redim(1, 1);
  model.Bones[1].Label = "abc";
  // The two bytes differ, so the checks at positions 171 and 172 also fix the order: low byte
  // first, 0x34 then 0x12.
  model.Bones[1].MeshIndex = 0x1234;
  const auto bytes = SerializeModel(model);
  // Meshes header (2), unused (2), Bones header (10), then the bone: 237 bytes
  // with its mesh index at position 171.
  EXPECT_EQ(bytes.size(), 2 + 2 + 10 + 237 + 2 + 2 + 2u);
  const std::size_t bone_at = 2 + 2 + 10;
  EXPECT_EQ(bytes[bone_at + 171], 0x34);
  EXPECT_EQ(bytes[bone_at + 172], 0x12);
}

TEST(ModelReader, ListHeaderCarriesBoundsAndLowerBoundComesFromTheFile) {
  ModelRecord model;
  model.Meshes.Redim(1, 3);
  const auto bytes = SerializeModel(model);
  const std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + 10);
  // Two bytes for the number of dimensions, four for the count of 3, four for the lower bound of
  // 1, each low byte first. The upper bound is not stored: 1 + 3 - 1 = 3.
  EXPECT_EQ(header, (std::vector<std::uint8_t>{1, 0, 3, 0, 0, 0, 1, 0, 0, 0}));
  const auto back = Read(bytes);
  EXPECT_EQ(back.Meshes.LowerBound(), 1);
  EXPECT_EQ(back.Meshes.UpperBound(), 3);
  EXPECT_THROW(back.Meshes[0], core::IndexOutOfRange);
}

TEST(ModelReader, TrailingBytesChangeNothing) {
  auto bytes = SerializeModel(fixtures::TwoBoneChain());
  // The expected bytes are taken before the four extra ones are added.
  const auto expected = SerializeModel(Read(bytes));
  bytes.insert(bytes.end(), {9, 9, 9, 9});
  EXPECT_EQ(SerializeModel(Read(bytes)), expected);
}

TEST(ModelReader, EveryCutIsAFileErrorAtOrBeforeTheCut) {
  const auto bytes = SerializeModel(fixtures::KeyedChain());
  // Stops one short of the full size, as the whole file is the one length that must be read.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + cut);
    try {
      Read(part);
      ADD_FAILURE() << "cut at " << cut << " was read";
    } catch (const core::FileError& error) {
      // The offset may lie before the cut, at the start of the item that did not fit, but not past
      // it. Inputs under 12 bytes report -1, which passes too.
      EXPECT_LE(error.Offset(), static_cast<std::int64_t>(cut)) << "cut at " << cut;
    }
  }
}

// The offset is where the refused header starts, not the field in it that is wrong.
struct BadHeader {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::int64_t offset;
};

class ModelReaderBadHeader : public testing::TestWithParam<BadHeader> {};

TEST_P(ModelReaderBadHeader, IsAFileErrorAtTheHeader) {
  try {
    Read(GetParam().bytes);
    FAIL() << "read";
  } catch (const core::FileError& error) {
    EXPECT_EQ(error.Offset(), GetParam().offset);
  }
}

// Each input has at least 12 bytes, since a shorter one is refused without an offset. In "bounds
// beyond 32 bits" a count of 2 from 2147483647 would end at 2147483648, one past the largest
// signed 32-bit number. In the last case the empty mesh list and the unused field take 4 bytes, so
// the bone header starts at 4; it asks for 65536 bones with no bytes left.
INSTANTIATE_TEST_SUITE_P(
    Headers, ModelReaderBadHeader,
    testing::Values(
        BadHeader{"two dimensions", {2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 0},
        BadHeader{"negative dimensions", {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        BadHeader{"huge mesh count", {1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0}, 0},
        BadHeader{"negative count", {1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}, 0},
        BadHeader{"bounds beyond 32 bits", {1, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}, 0},
        BadHeader{"huge bone count after an empty mesh list",
                  {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 4}),
    [](const auto& info) {
      std::string name = info.param.what;
      // gtest takes only letters, digits and underscores in a case name. The cast is needed
      // because isalnum is undefined for a negative char.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Files that are no character file at all say so in words, with no offset.
struct NotACharacterFile {
  const char* what;
  std::string first_bytes;
  std::string message;
};

class ModelReaderNotACharacterFile : public testing::TestWithParam<NotACharacterFile> {};

TEST_P(ModelReaderNotACharacterFile, SaysWhatTheFileIs) {
  const std::string& first = GetParam().first_bytes;
  try {
    Read(std::vector<std::uint8_t>(first.begin(), first.end()));
    FAIL() << "read";
  } catch (const core::FileError& error) {
    // -1 stands for no position: the whole file is refused, not a place in it.
    EXPECT_EQ(error.Offset(), -1);
    // Only a part is matched, so the cases can leave out the rest of the message.
    EXPECT_THAT(error.what(), testing::HasSubstr(GetParam().message));
  }
}

// Most of the signatures are shorter than 12 bytes and still expect the format's name, so the
// signature has to be looked at before the length. The eleven zero bytes are built by count
// because a string made from a literal would end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Formats, ModelReaderNotACharacterFile,
    testing::Values(
        NotACharacterFile{"bmp", "BM\x36\x01", "not a character file (it is a BMP picture)"},
        NotACharacterFile{"png", "\x89PNG\r\n\x1a\n", "(it is a PNG picture)"},
        NotACharacterFile{"jpeg", "\xFF\xD8\xFF\xE0", "(it is a JPEG picture)"},
        NotACharacterFile{"gif", "GIF89a", "(it is a GIF picture)"},
        NotACharacterFile{"glb", "glTF\x02", "(it is a binary glTF model)"},
        NotACharacterFile{"gltf", "{\"asset\"", "(it is a JSON text, such as a glTF model)"},
        NotACharacterFile{"zip", "PK\x03\x04", "(it is a ZIP archive)"},
        NotACharacterFile{"empty", "", "not a character file: 0 bytes, fewer than the 12"},
        NotACharacterFile{"eleven_bytes", std::string(11, '\0'), "11 bytes, fewer than the 12"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace marionette
