#pragma once
// The set make-assets writes, and the character from it loaded as the
// program loads it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../tools/run_tool.h"
#include "model/load_model.h"
#include "model/model_records.h"
#include "model/playback_state.h"
#include "model/split_tex_coords.h"
#include "shell/scene.h"

namespace marionette::testing {

// The set the build wrote beside the executables, as the program reads it.
inline std::filesystem::path GeneratedAssets() { return MARIONETTE_BIN_DIR; }

// A fresh run of make-assets into a folder of its own, removed afterwards.
class FreshAssets {
 public:
  FreshAssets()
      : dir_(std::filesystem::temp_directory_path() / ("marionette-assets-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(dir_);
    const ToolRun run = RunTool(MARIONETTE_MAKE_ASSETS, {dir_.string()});
    if (run.status != 0) throw std::runtime_error("make-assets failed with status " + std::to_string(run.status));
  }
  ~FreshAssets() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Model slot 1 and playback slot 1 hold the generated character, its two
// split meshes folded as the program folds them after loading.
inline void LoadGeneratedCharacter() {
  PlayStates[1] = LoadModel((GeneratedAssets() / kCharacterFile).string(), 1);
  SplitTexCoords(1, 1);
  SplitTexCoords(1, 2);
}

}  // namespace marionette::testing
