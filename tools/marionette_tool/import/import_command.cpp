#include "import_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "core/errors.h"
#include "gltf_file.h"
#include "gltf_load.h"
#include "imported_character.h"
#include "model/model_writer.h"
#include "render/render_settings.h"
#include "render/skeleton_lines.h"
#include "shell/scene.h"

namespace marionette::tool {
namespace {

using namespace import;

// Poses within this part of the figure's height count as the same place.
constexpr double kRelativeTolerance = 2e-3;

// The glTF pictures the body pictures can hold: one 256-texel cell each, and
// the white one, in a picture of at most 4096 texels a side.
constexpr std::size_t kMostPictures = 16 * 16 - 1;

// What the program can draw: bones up to kMaxDrawnBones, skeleton lines for
// kMaxSkeletonLines bones with a parent (16-bit vertex numbers FindParts holds
// to), body pictures the program can load.
void CheckLimits(const tinygltf::Model& model, const std::vector<Part>& parts, const std::string& path) {
  if (parts.size() > kMaxDrawnBones) {
    throw NodeError(path, model, parts[kMaxDrawnBones].node,
                    "part " + std::to_string(kMaxDrawnBones + 1) + " of " + std::to_string(parts.size()) +
                        "; the program draws at most " + std::to_string(kMaxDrawnBones) + " parts");
  }
  int with_parent = 0;
  for (const Part& part : parts) {
    if (part.parent >= 0 && ++with_parent > kMaxSkeletonLines) {
      throw NodeError(path, model, part.node,
                      "more than " + std::to_string(kMaxSkeletonLines) +
                          " parts with a parent; the program draws the lines of at most " +
                          std::to_string(kMaxSkeletonLines));
    }
  }
  std::set<int> pictures;
  for (const Part& part : parts) {
    for (const PartVertex& vertex : part.vertices) pictures.insert(vertex.image);
  }
  pictures.erase(-1);
  if (pictures.size() > kMostPictures) {
    throw core::FileError(path, "the parts use " + std::to_string(pictures.size()) + " pictures; the body pictures hold at most " +
                                    std::to_string(kMostPictures));
  }
}

// Animation 1 first, the played one second, the rest after in file order; a
// single animation is both 1 and 2.
std::vector<Clip> NumberClips(std::vector<Clip> clips, const std::string& play, const std::string& path) {
  if (!play.empty()) {
    const auto named = std::find_if(clips.begin(), clips.end(), [&](const Clip& c) { return c.name == play; });
    if (named == clips.end()) throw core::FileError(path, "no animation is named \"" + play + "\"");
    Clip played = std::move(*named);
    clips.erase(named);
    clips.insert(clips.begin() + std::min<std::size_t>(1, clips.size()), std::move(played));
  }
  if (clips.size() == 1) clips.push_back(clips.front());
  return clips;
}

void WriteFiles(const ImportedCharacter& character, const std::string& folder) {
  std::filesystem::create_directories(folder);
  WriteModelFile(character.model, folder + "/" + kCharacterFile);
  for (std::size_t slot = 1; slot < kBodyPictures.size(); ++slot) {
    WriteBmp(character.pictures[slot - 1], folder + "/" + kBodyPictures[slot]);
  }
}

}  // namespace

void ImportFile(const ImportOptions& options, std::vector<std::string>& warnings) {
  const tinygltf::Model model = LoadGltf(options.file);
  Accessors accessors(model, options.file);
  const NodeMotion motion(model, accessors, options.file);
  const std::vector<Part> parts = FindParts(model, accessors, motion, options.file);
  if (parts.empty()) throw core::FileError(options.file, "no mesh to import");
  CheckLimits(model, parts, options.file);
  std::vector<Clip> clips = SampleClips(model, motion, parts, kRelativeTolerance, options.file, warnings);
  const std::vector<PartFrame> reference = clips.front().frames.front();
  clips = NumberClips(std::move(clips), options.play, options.file);
  WriteFiles(BuildCharacter(model, parts, clips, reference, options.metres), options.out);
}

int RunImport(const ImportOptions& options) {
  std::vector<std::string> warnings;
  ImportFile(options, warnings);
  for (const std::string& warning : warnings) std::fprintf(stderr, "marionette-tool: warning: %s\n", warning.c_str());
  return 0;
}

}  // namespace marionette::tool
