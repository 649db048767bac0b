#pragma once
// The program's own path with a character model, frame by frame as the demo
// takes it, to hold `check` to: what check accepts must run, what it refuses
// must fail.
#include <vector>

#include "anim/update_animation.h"
#include "core/checked.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "shell/demo_steps.h"
#include "graphics/device_setup.h"
#include "graphics/display_objects.h"
#include "model/model_records.h"
#include "model/playback_state.h"
#include "model/split_tex_coords.h"
#include "model/start_animation.h"
#include "platform/dx7/device.h"
#include "render/draw_character.h"
#include "render/render_settings.h"
#include "render/skeleton_lines.h"
#include "shell/scene.h"
#include "shell/start_run.h"

namespace marionette::testing {

// DrawCharacter's own lookups and the device's own checks of each of its
// draws, frame by frame, without the pictures: each bone's mesh goes to the
// real device as handed over (HandOver), its indices and counts as they are
// but its vertices all at the origin. Non-finite or huge geometry, which the
// program draws without an error, would take the rasterizer out of range
// (tests/fuzz/device_fuzz.cpp is its own fuzzing); the checks of a draw look
// at counts and indices only.
inline void DrawCharacterChecked() {
  BuildSkeletonLines();
  const ModelRecord& model = Models[kCharacterSlot];
  const PlaybackState& state = PlayStates[kCharacterSlot];
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const SkeletonBone& bone = model.Bones[number];
    static_cast<void>(state.Pose[number]);
    Device->SetTexture(0, BodyTextures[PartTexture[number]]);
    const MeshHandOver whole = HandOver(model.Meshes[bone.MeshIndex]);
    const std::vector<D3DLVERTEX> at_origin(static_cast<std::size_t>(whole.vertex_count));
    Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, at_origin.data(),
                                 whole.vertex_count, whole.indices, whole.index_count, 0);
  }
  const std::int16_t line_vertices = core::ToInt16(2 * std::int64_t{SkeletonLineCount});
  static_cast<void>(SkeletonLines.Range(2, line_vertices));
}

// One run of the demo with `model` as its character, on a headless device:
// the model in slot 1 with a fresh playback state, the animation started, the
// split meshes split, then each frame the animation stepped and the whole
// character's drawing checked (body parts and skeleton lines, as render mode
// 1 draws them), for as long as check follows a run at `frame_ms` frames. False when
// the program raises one of its errors. `model` is not slot 1's own: the
// run starts with every slot emptied.
inline bool DemoRunSucceeds(const ModelRecord& model, double frame_ms) {
  ResetProgramState();
  InitDisplay(nullptr);
  InitDirect3D();
  CreateZBuffer();
  InitDevice();
  InitRenderStates();
  Models[kCharacterSlot] = model;
  PlayStates[kCharacterSlot].Model = kCharacterSlot;
  try {
    StartAnimation(kCharacterSlot, kCharacterSlot, kPlayedAnimation, 0);
    for (const std::int16_t mesh : kSplitMeshes) SplitTexCoords(kCharacterSlot, mesh);
    DemoSteps steps(frame_ms);
    do {
      Device->BeginScene();
      UpdateAnimation(kCharacterSlot, kCharacterSlot, steps.Next());
      DrawCharacterChecked();
      Device->EndScene();
    } while (!steps.Ends(PlayStates[kCharacterSlot]));
  } catch (const core::Error&) {
    return false;
  }
  return true;
}

// Whether the demo runs with `model` at every frame time check follows.
inline bool DemoRuns(const ModelRecord& model) {
  for (const double frame_ms : kCheckedFrameMs) {
    if (!DemoRunSucceeds(model, frame_ms)) return false;
  }
  return true;
}

}  // namespace marionette::testing
