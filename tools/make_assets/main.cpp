// make-assets: writes the character file and the five pictures that
// marionette reads from its folder, or the program's icon.
#include <CLI/CLI.hpp>

#include <filesystem>

#include "app/command_line.h"
#include "core/errors.h"
#include "figure.h"
#include "font_file.h"
#include "model/model_writer.h"
#include "picture_files.h"
#include "pictures.h"
#include "shell/scene.h"

namespace {

using namespace marionette::assets;

// The files are written one after another, so when a step throws, those written before it stay in
// the folder and the later ones are not started.
void WriteProgramFiles(const std::filesystem::path& dir) {
  using namespace marionette;
  // With an error_code, create_directories reports failure here instead of throwing its own
  // exception; a folder that already exists is no error.
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) throw core::FileError(dir.string(), "the folder cannot be made: " + error.message());
  WriteModelFile(MakeFigure(), (dir / kCharacterFile).string());
  WriteBmp(PaintHead(), (dir / kHeadPicture).string());
  WriteBmp(PaintSkin(), (dir / kSkinPicture).string());
  WriteBmp(PaintFoot(), (dir / kFootPicture).string());
  WriteJpeg(PaintGround(), (dir / kGroundPicture).string());
  WriteJpeg(PaintTitle(FindBoldFontFile("DejaVu Sans")), (dir / kTitlePicture).string());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"make-assets: writes heros.ani and the five pictures of marionette into OUTDIR",
               "make-assets"};
  std::string out_dir, icon;
  // Not marked as required, because --icon can take its place; the callback below rejects a
  // command line with neither.
  auto* dir_option = app.add_option("OUTDIR", out_dir, "folder to write into (made if missing)");
  app.add_option("--icon", icon, "write the program's icon, a PNG, instead")
      ->option_text("FILE.png")
      ->excludes(dir_option);
  marionette::AddVersionFlag(app);
  return marionette::RunCommandLine(app, argc, argv, [&] {
    // excludes() already turns down a command line with both options, so the order of these tests
    // does not decide between them.
    if (!icon.empty()) {
      WritePng(PaintIcon(), icon);
    } else if (!out_dir.empty()) {
      WriteProgramFiles(out_dir);
    } else {
      throw CLI::RequiredError("OUTDIR or --icon");
    }
    return 0;
  });
}
