// A fault of the character met in a frame, past the check before the first
// one (here a model changed after loading, as a frame time the check did not
// follow would meet it), keeps its kind and names the file, the animation
// and the time.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "core/errors.h"
#include "graphics/display_objects.h"
#include "model/model_records.h"
#include "platform/window/offscreen_window.h"
#include "shell/game.h"
#include "shell/main_program.h"
#include "shell/scene.h"
#include "shell/start_run.h"

namespace marionette {
namespace {

TEST(FrameFault, NamesTheFileTheAnimationAndTheTime) {
  StartRun(std::make_unique<platform::OffscreenWindow>(platform::KeyScript{}, 16, INT_MAX,
                                                       platform::OffscreenWindow::FrameCallback{}),
           MARIONETTE_BIN_DIR);
  SetUpGraphics();
  LoadScene();
  Models[kCharacterSlot].Anims[kPlayedAnimation].Tracks[1].RotKeys.Redim(1, 2);
  std::string said;
  try {
    for (int frame = 0; frame < 1000; ++frame) RunFrame();
  } catch (const core::IndexOutOfRange& error) {
    said = error.what();
  }
  const std::string file = std::string(MARIONETTE_BIN_DIR) + "/" + kCharacterFile;
  EXPECT_EQ(said.rfind(file + ": animation 2, time ", 0), 0u) << said;
  EXPECT_NE(said.find(": index 3 outside 1 to 2"), std::string::npos) << said;
  ReleaseDisplayObjects();
  ResetProgramState();
}

}  // namespace
}  // namespace marionette
