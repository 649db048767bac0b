#pragma once
// The set make-assets writes, made once per test program in a fresh folder,
// and the character from it loaded as the program loads it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../tools/run_tool.h"
#include "model/load_model.h"
#include "model/model_records.h"
#include "model/playback_state.h"
#include "model/split_tex_coords.h"

namespace marionette::testing {

inline const char* const kAssetNames[] = {"heros.ani", "tete2.bmp",   "peau.bmp",
                                          "pied.bmp",  "texture.jpg", "title4.jpg"};

// Writes the set into a new folder under the system's temporary folder.
inline std::filesystem::path MakeAssets(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("marionette-assets-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  const ToolRun run = RunTool(MARIONETTE_MAKE_ASSETS, {dir.string()});
  if (run.status != 0) throw std::runtime_error("make-assets failed with status " + std::to_string(run.status));
  return dir;
}

inline const std::filesystem::path& GeneratedAssets() {
  static const std::filesystem::path dir = MakeAssets("set");
  return dir;
}

// Model slot 1 and playback slot 1 hold the generated character, its two
// split meshes folded as the program folds them after loading.
inline void LoadGeneratedCharacter() {
  PlayStates[1] = LoadModel((GeneratedAssets() / "heros.ani").string(), 1);
  SplitTexCoords(1, 1);
  SplitTexCoords(1, 2);
}

}  // namespace marionette::testing
