// `marionette-tool export` refuses what it cannot export, with words that
// say why: check's own for a file the program cannot run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "export_checks.h"
#include "export_fixtures.h"
#include "model/model_writer.h"

namespace marionette {
namespace {

using namespace testing;  // the export checks


// One row of the table: make prepares the input on disk, says and status are what the run must
// answer. A status of 0 turns the row into an export that must succeed.
struct RefusalCase {
  const char* name;
  // Makes the character file (and its folder) to export; returns the export's arguments after FILE.
  std::function<std::vector<std::string>(const std::string& file)> make;
  const char* says;  // in the export's error; null: check's own lines, word for word
  int status;
};

class ExportRefuses : public ::testing::TestWithParam<RefusalCase> {};

// The run's status, words and output file are checked together. The .glb must exist exactly when
// the status is 0, so a refusal may not leave a partial file behind.
TEST_P(ExportRefuses, WithWordsThatSayWhy) {
  const TempFolder folder;
  const std::string file = folder / kCharacterFile;
  const std::string glb = folder / "out.glb";
  std::vector<std::string> args = {"export", file, "--out", glb};
  // make writes the character file as it returns the options, so this loop has to come before the
  // tool runs.
  for (const auto& arg : GetParam().make(file)) args.push_back(arg);
  const auto run = testing::RunTool(MARIONETTE_TOOL, args);
  EXPECT_EQ(run.status, GetParam().status) << run.errors;
  if (GetParam().says == nullptr) {
    // check is run on the same file and its output compared whole with export's errors, so no
    // wording is repeated in the table.
    const auto check = testing::RunTool(MARIONETTE_TOOL, {"check", file});
    EXPECT_EQ(run.errors, check.output);
  } else {
    // An empty says is found in every string, so the successful row passes here and is held to
    // silent errors further down.
    EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
  }
  EXPECT_EQ(std::filesystem::exists(glb), run.status == 0);
  if (run.status == 0) {
    EXPECT_EQ(run.errors, "");
    const tinygltf::Model gltf = testing::ReadGlb(glb);
    EXPECT_TRUE(gltf.images.empty());
    EXPECT_TRUE(gltf.textures.empty());
    // tinygltf leaves a texture index at -1 when the material names no texture.
    for (const auto& material : gltf.materials) EXPECT_EQ(material.pbrMetallicRoughness.baseColorTexture.index, -1);
    ExpectValid(glb);
  }
}

// Returns no options, so a row can return this call directly; rows that need options ignore the
// result and return their own.
std::vector<std::string> WriteBoxes(const std::string& file, const std::function<void(ModelRecord&)>& change) {
  ModelRecord model = fixtures::BoxFigure(2);
  change(model);
  WriteModelFile(model, file);
  return {};
}

// The pictures stay behind in kBinDir, and no --dir is returned to point there.
std::vector<std::string> CopyCharacterOnly(const std::string& file) {
  std::filesystem::copy_file(kBinDir + "/" + kCharacterFile, file);
  return {};
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExportRefuses,
    ::testing::Values(
        RefusalCase{"unrunnable",
                    [](const std::string& file) {
                      return WriteBoxes(file, [](ModelRecord& m) { m.Bones[2].Parent = 5; });
                    },
                    nullptr, 1},
        RefusalCase{"missing", [](const std::string&) { return std::vector<std::string>{}; }, nullptr, 1},
        RefusalCase{"parents_in_a_loop",
                    [](const std::string& file) {
                      WriteBoxes(file, [](ModelRecord& m) {
                        // Both parents lie within 1 to 2, so only following the chain 1, 2, 1
                        // shows the loop.
                        m.Bones[1].Parent = 2;
                        m.Bones[2].Parent = 1;
                      });
                      return std::vector<std::string>{"--dir", kBinDir};
                    },
                    "bone 1: its parents form a loop", 1},
        RefusalCase{"animation_not_in_file",
                    [](const std::string& file) {
                      WriteBoxes(file, [](ModelRecord&) {});
                      return std::vector<std::string>{"--anim", "7", "--dir", kBinDir};
                    },
                    "animation 7: index 7 outside 1 to 3", 1},
        RefusalCase{"picture_missing", CopyCharacterOnly, "/tete2.bmp", 1},
        RefusalCase{"no_pictures",
                    [](const std::string& file) {
                      CopyCharacterOnly(file);
                      return std::vector<std::string>{"--no-pictures"};
                    },
                    "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette
