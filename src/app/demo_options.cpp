/*
 * Binds the demo's switches to the fields of a DemoOptions, so that parsing fills them in.
 */
#include "app/demo_options.h"

#include "app/command_line.h"

namespace marionette {
namespace {

constexpr const char* kKeysAndFiles = R"(Keys:
  Left, Right  turn the character
  Up, Down     walk forward, back
  Space        next render mode: solid, wireframe with skeleton, skeleton only
  Escape       leave (so does closing the window)

Files:
  heros.ani, tete2.bmp, peau.bmp, pied.bmp, texture.jpg and title4.jpg, read
  from --data-dir, else from the program's own folder, else from
  ../share/marionette beside it (an installed copy).

Exit status: 0 after Escape, 1 after an error (one line on stderr), 2 for a
usage error.)";

}  // namespace

// The app keeps references into `options`, which must therefore outlive the parsing.
void AddDemoOptions(CLI::App& app, DemoOptions& options) {
  app.add_flag("--windowed", options.windowed,
               "a normal, resizable window instead of the whole screen");
  // A folder that does not exist is refused during parsing, before RunDemo opens a window; without
  // the option, data_dir stays empty.
  app.add_option("--data-dir", options.data_dir, "read the six files from DIR")
      ->option_text("DIR")
      ->check(CLI::ExistingDirectory);
  AddVersionFlag(app);
  app.footer(kKeysAndFiles);
}

}  // namespace marionette
