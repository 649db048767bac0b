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

// The animation to play, in file order: the one named `play`, else the one
// numbered so from 1; with no `play`, the second (or only) one.
std::size_t PlayedAnimation(const tinygltf::Model& model, const std::string& play, const std::string& path) {
  const std::vector<tinygltf::Animation>& animations = model.animations;
  if (play.empty()) return animations.size() > 1 ? 1 : 0;
  const auto named = std::find_if(animations.begin(), animations.end(), [&](const auto& a) { return a.name == play; });
  if (named != animations.end()) return static_cast<std::size_t>(named - animations.begin());
  const bool digits = play.size() < 10 && std::all_of(play.begin(), play.end(), [](char c) { return c >= '0' && c <= '9'; });
  const std::size_t number = digits ? std::stoul(play) : 0;
  if (number >= 1 && number <= animations.size()) return number - 1;
  throw core::FileError(path, "no animation is named \"" + play + "\" or numbered so; the file has " +
                                  std::to_string(animations.size()) + " animations, numbered from 1");
}

// Animation 1 first, the played one second, the rest after in file order; a
// single animation is both 1 and 2.
std::vector<Clip> NumberClips(std::vector<Clip> clips, std::size_t played) {
  Clip moved = std::move(clips[played]);
  clips.erase(clips.begin() + static_cast<std::ptrdiff_t>(played));
  clips.insert(clips.begin() + std::min<std::size_t>(1, clips.size()), std::move(moved));
  if (clips.size() == 1) clips.push_back(clips.front());
  return clips;
}

// Outside these heights, metres at the default unit's scale, the figure is
// hard to see in the demo or fills its sky.
constexpr double kLowestFigure = 0.3;
constexpr double kTallestFigure = 5;

// Metres per model unit: the option's, or the unit that makes the figure
// `options.height` tall. Warns of a figure the unit makes too small or too tall.
double ChosenUnit(const ImportOptions& options, double figure_height, std::vector<std::string>& warnings) {
  if (options.height > 0) {
    if (figure_height <= 0) throw core::FileError(options.file, "the figure has no height to scale to " + std::to_string(options.height) + " m");
    return gltf::kDefaultMetresPerUnit * figure_height / options.height;
  }
  const double shown = figure_height * gltf::kDefaultMetresPerUnit / options.metres;
  if (shown < kLowestFigure || shown > kTallestFigure) {
    char text[160];
    std::snprintf(text, sizeof text, "the figure stands %.3g m tall in the demo, %s; --height METRES scales it to a height",
                  shown, shown < kLowestFigure ? "too small to see well" : "taller than its sky");
    warnings.push_back(text);
  }
  return options.metres;
}

void WriteFiles(const ImportedCharacter& character, const std::string& folder) {
  std::filesystem::create_directories(folder);
  WriteModelFile(character.model, folder + "/" + kCharacterFile);
  for (std::size_t slot = 1; slot < kBodyPictures.size(); ++slot) {
    WriteBmp(character.pictures[slot - 1], folder + "/" + kBodyPictures[slot]);
  }
}

}  // namespace

ImportedCharacter ImportFile(const ImportOptions& options, std::vector<std::string>& warnings) {
  const tinygltf::Model model = LoadGltf(options.file, warnings);
  Accessors accessors(model, options.file);
  const NodeMotion motion(model, accessors, options.file);
  const std::vector<Part> parts = FindParts(model, accessors, motion, options.file);
  if (parts.empty()) throw core::FileError(options.file, "no mesh to import");
  CheckLimits(model, parts, options.file);
  const std::size_t played = PlayedAnimation(model, options.play, options.file);
  std::vector<Clip> clips = SampleClips(model, motion, parts, played, kRelativeTolerance, options.file, warnings);
  const std::vector<PartFrame> reference = clips.front().frames.front();
  const double metres = ChosenUnit(options, FigureHeight(parts, reference), warnings);
  clips = NumberClips(std::move(clips), played);
  return BuildCharacter(model, parts, clips, reference, metres);
}

int RunImport(const ImportOptions& options) {
  std::vector<std::string> warnings;
  WriteFiles(ImportFile(options, warnings), options.out);
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "marionette-tool: warning: %s: %s\n", options.file.c_str(), warning.c_str());
  }
  return 0;
}

}  // namespace marionette::tool
