#pragma once
// The program's own path with a character model, frame by frame as the demo
// takes it, to hold `check` to: what check accepts must run, what it refuses
// must fail.
#include "anim/update_animation.h"
#include "core/errors.h"
#include "demo_steps.h"
#include "graphics/device_setup.h"
#include "graphics/display_objects.h"
#include "model/model_records.h"
#include "model/playback_state.h"
#include "model/split_tex_coords.h"
#include "model/start_animation.h"
#include "platform/dx7/device.h"
#include "render/draw_character.h"
#include "render/render_settings.h"
#include "shell/game.h"
#include "shell/scene.h"
#include "shell/start_run.h"

namespace marionette::testing {

// One run of the demo with `model` as its character, on a headless device:
// the model in slot 1 with a fresh playback state, the animation started, the
// split meshes split, then each frame the animation stepped and the whole
// character drawn (body parts and skeleton lines, as render mode 1 draws
// them), for as long as check follows a run at `frame_ms` frames. False when
// the program raises one of its errors. `model` is not slot 1's own: the
// run starts with every slot emptied.
inline bool DemoRunSucceeds(const ModelRecord& model, double frame_ms) {
  ResetProgramState();
  InitDisplay(nullptr);
  InitDirect3D();
  CreateZBuffer();
  InitDevice();
  InitRenderStates();
  RenderMode = 1;
  Models[kCharacterSlot] = model;
  PlayStates[kCharacterSlot].Model = kCharacterSlot;
  try {
    StartAnimation(kCharacterSlot, kCharacterSlot, kPlayedAnimation, 0);
    for (const std::int16_t mesh : kSplitMeshes) SplitTexCoords(kCharacterSlot, mesh);
    tool::DemoSteps steps(frame_ms);
    do {
      Device->BeginScene();
      UpdateAnimation(kCharacterSlot, kCharacterSlot, steps.Next());
      DrawCharacter(kCharacterSlot, CharacterPosition(), CharacterAngle(), kCharacterSlot);
      Device->EndScene();
    } while (!steps.Ends(PlayStates[kCharacterSlot]));
  } catch (const core::Error&) {
    return false;
  }
  return true;
}

// Whether the demo runs with `model` at every frame time check follows.
inline bool DemoRuns(const ModelRecord& model) {
  for (const double frame_ms : tool::kCheckedFrameMs) {
    if (!DemoRunSucceeds(model, frame_ms)) return false;
  }
  return true;
}

}  // namespace marionette::testing
