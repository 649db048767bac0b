/*
 * Brings every module back to its starting state and then installs the folder and window of the
 * new run.
 */
#include "shell/start_run.h"

#include "graphics/device_setup.h"
#include "graphics/display_objects.h"
#include "maths/mmaths.h"
#include "model/model_tables.h"
#include "render/render_settings.h"
#include "render/skeleton_lines.h"
#include "shell/form1.h"
#include "shell/frame_timer.h"
#include "shell/game.h"
#include "shell/keyboard.h"

namespace marionette {

void ResetProgramState() {
  ReleaseDisplayObjects();
  ResetDeviceSetup();
  ResetScratchMatrix();
  ResetModelSlots();
  ResetRenderSettings();
  ResetSkeletonLines();
  ResetKeyFlags();
  ResetFrameTimer();
  ResetGame();
}

void StartRun(std::unique_ptr<platform::Window> window, const std::string& folder) {
  // Must precede AttachForm1, which destroys the former window: the display objects are released
  // while that window still exists.
  ResetProgramState();
  AppPath = folder;
  AttachForm1(std::move(window));
}

}  // namespace marionette
