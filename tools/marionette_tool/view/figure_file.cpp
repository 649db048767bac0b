/*
 * Turns a file name into a figure for the viewer, choosing the reader by the file's extension. A
 * glTF file goes through the import in memory and brings its pictures and warnings along; another
 * file is loaded as a character file with neither.
 */
#include "view/figure_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "import_command.h"
#include "model/load_model.h"

namespace marionette::tool {
namespace {

platform::StdPicture AsPicture(const import::Picture& picture) {
  auto bitmap = std::make_shared<platform::Bitmap>();
  bitmap->width = picture.width;
  bitmap->height = picture.height;
  // The source holds three bytes a pixel: 6 bytes make 2 pixels, and pixel 1 takes bytes 3, 4 and
  // 5.
  bitmap->pixels.resize(picture.rgb.size() / 3);
  for (std::size_t i = 0; i < bitmap->pixels.size(); ++i) {
    bitmap->pixels[i] = {picture.rgb[3 * i], picture.rgb[3 * i + 1], picture.rgb[3 * i + 2], 255};
  }
  return {platform::PixelsToHiMetric(picture.width), platform::PixelsToHiMetric(picture.height), bitmap};
}

FigureFile ImportFigure(const std::string& file) {
  FigureFile figure;
  ImportOptions options;
  options.file = file;
  std::vector<std::string> warnings;
  import::ImportedCharacter imported = ImportFile(options, warnings);
  figure.character.model = std::move(imported.model);
  // The optional must hold its array before the loop writes through it.
  figure.pictures.emplace();
  for (std::size_t slot = 0; slot < imported.pictures.size(); ++slot) {
    (*figure.pictures)[slot] = AsPicture(imported.pictures[slot]);
  }
  for (const std::string& warning : warnings) figure.warnings.push_back("warning: " + warning);
  return figure;
}

}  // namespace

bool IsGltfFile(const std::string& file) {
  std::string extension = std::filesystem::path(file).extension().string();
  // tolower is undefined for negative values, which a plain char can have, hence the unsigned char
  // parameter. "Hero.GLB" gives ".glb".
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".glb" || extension == ".gltf";
}

FigureFile ReadFigure(const std::string& file) {
  if (IsGltfFile(file)) return ImportFigure(file);
  return FigureFile{LoadCharacter(file), std::nullopt, {}};
}

}  // namespace marionette::tool
