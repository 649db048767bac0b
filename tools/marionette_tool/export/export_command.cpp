/*
 * Turns a checked character file into one binary glTF. The model is read and checked, its split
 * meshes are prepared, and then pictures and baked clips are gathered in a single Content from
 * which the document is built. The output is opened last, so an error in an earlier step leaves an
 * existing output file as it was.
 */
#include "export_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "check_command.h"
#include "clip_bake.h"
#include "core/errors.h"
#include "gltf_document.h"
#include "model/split_tex_coords.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/png.h"
#include "shell/scene.h"

namespace marionette::tool {
namespace {

std::string PictureFolder(const ExportOptions& options) {
  if (!options.dir.empty()) return options.dir;
  // A bare file name has an empty parent path; without the "." the join in LoadPictures would
  // start with "/" and point at the root.
  const std::string folder = std::filesystem::path(options.file).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Each body picture through the program's picture loader, as PNG.
void LoadPictures(const ExportOptions& options, gltf::Content& content) {
  if (!options.pictures) return;
  for (std::size_t slot = 1; slot < kBodyPictures.size(); ++slot) {
    const auto picture = platform::LoadPicture(PictureFolder(options) + "/" + kBodyPictures[slot]);
    content.pictures[slot] = gltf::Picture{kBodyPictures[slot], platform::EncodePng(*picture->Handle)};
  }
}

std::vector<std::int16_t> ExportedAnimations(const ExportOptions& options, const ModelRecord& model) {
  if (options.anim) return {*options.anim};
  std::vector<std::int16_t> numbers;
  const auto& anims = model.Anims;
  // The counter is wider than the 16-bit numbers it yields, so it can pass an upper bound of 32767
  // and end the loop.
  for (std::int64_t anim = anims.LowerBound(); anim <= anims.UpperBound(); ++anim) {
    numbers.push_back(static_cast<std::int16_t>(anim));
  }
  return numbers;
}

void BakeClips(const ExportOptions& options, const ModelRecord& model, gltf::Content& content) {
  for (const std::int16_t anim : ExportedAnimations(options, model)) {
    try {
      content.clips.push_back({anim, BakeClip(model, anim, options.step)});
    } catch (const core::Error& error) {
      throw core::Error("animation " + std::to_string(anim) + ": " + error.what());
    }
  }
}

void WriteGlb(const tinygltf::Model& document, const std::string& out) {
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  tinygltf::TinyGLTF writer;
  // The flush pushes out buffered bytes while a failure can still be reported; the stream's
  // destructor would drop it silently.
  if (!file || !writer.WriteGltfSceneToStream(&document, file, false, true) || !file.flush()) {
    throw core::FileError(out, "cannot be written");
  }
}

}  // namespace

int RunExport(const ExportOptions& options) {
  // A file the program cannot run is refused with check's report.
  CheckedFile checked = CheckFile(options.file);
  if (!checked.problems.empty()) {
    for (const auto& problem : checked.problems) std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  ModelRecord& model = *checked.model;
  gltf::RequireNodeTree(model);
  for (const std::int16_t mesh : kSplitMeshes) SplitTexCoords(model, mesh);
  gltf::Content content;
  // Only a pointer is stored, so `checked` has to outlive the BuildDocument call.
  content.model = &model;
  content.metres = options.metres;
  LoadPictures(options, content);
  BakeClips(options, model, content);
  WriteGlb(gltf::BuildDocument(content), options.out);
  return 0;
}

}  // namespace marionette::tool
