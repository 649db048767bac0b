// make-assets: writes the character file and the five pictures that
// marionette reads from its folder.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

#include "core/errors.h"
#include "figure.h"
#include "font_file.h"
#include "model/model_writer.h"
#include "picture_files.h"
#include "pictures.h"
#include "shell/scene.h"

int main(int argc, char** argv) {
  using namespace marionette::assets;
  CLI::App app{"make-assets: writes heros.ani and the five pictures of marionette into OUTDIR"};
  std::string out_dir;
  app.add_option("OUTDIR", out_dir, "folder to write into (made if missing)")->required();
  CLI11_PARSE(app, argc, argv);
  try {
    const std::filesystem::path dir(out_dir);
    std::filesystem::create_directories(dir);
    using namespace marionette;
    WriteModelFile(MakeFigure(), (dir / kCharacterFile).string());
    WriteBmp(PaintHead(), (dir / kHeadPicture).string());
    WriteBmp(PaintSkin(), (dir / kSkinPicture).string());
    WriteBmp(PaintFoot(), (dir / kFootPicture).string());
    WriteJpeg(PaintGround(), (dir / kGroundPicture).string());
    WriteJpeg(PaintTitle(FindBoldFontFile("DejaVu Sans")), (dir / kTitlePicture).string());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-assets: %s\n", error.what());
    return 1;
  }
  return 0;
}
