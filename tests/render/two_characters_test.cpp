// Two characters side by side in one process: each loaded, animated, posed
// and drawn as a value of its own gives, call for call, what the demo's slot
// routines give for that file alone, whatever the other does in between.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "anim/update_animation.h"
#include "graphics/device_setup.h"
#include "graphics/display_objects.h"
#include "graphics/dx_root.h"
#include "maths/mmaths.h"
#include "model/character.h"
#include "model/load_model.h"
#include "model/model_tables.h"
#include "model/split_tex_coords.h"
#include "model/start_animation.h"
#include "platform/dx7/device.h"
#include "platform/dx7/surface.h"
#include "render/draw_character.h"
#include "render/render_settings.h"
#include "render/skeleton_lines.h"

namespace marionette {
namespace {

constexpr std::int16_t kAnim = 2;
// The lone runs and the run in turn take these same steps in the same order, because the traces
// are compared bit for bit and float sums depend on how the time is divided.
constexpr float kSteps[] = {0.4f, 0.4f, 1.25f, 0.4f, 7.5f, 0.4f, 25.0f, 0.4f, 0.4f, 3.0f};

// Everything one call leaves behind: the pose (floats by their bits), the
// skeleton lines and the picture drawn.
using Trace = std::vector<std::uint32_t>;

// Comparing bits allows no tolerance: even 0 and -0 would differ. The 16-bit numbers are
// sign-extended, so -1 becomes 0xFFFFFFFF.
void AddPose(Trace& trace, const PlaybackState& state) {
  trace.push_back(std::bit_cast<std::uint32_t>(state.Time));
  for (const PoseEntry& e : state.Pose) {
    for (const std::int16_t n : {e.RotKey, e.RotKeyCount, e.NextRotFrame}) trace.push_back(std::uint32_t(n));
    for (const float f : {e.Pos.x, e.Pos.y, e.Pos.z, e.Rot.x, e.Rot.y, e.Rot.z}) {
      trace.push_back(std::bit_cast<std::uint32_t>(f));
    }
  }
}

// Lines begin at element 2 and take two vertices each: a count of 2 reads elements 2 to 5, a count
// of 0 reads none. Elements past the count are left out, as they may hold remains of an earlier
// build.
void AddLines(Trace& trace, const core::IndexedList<D3DLVERTEX>& lines, std::int16_t count) {
  trace.push_back(std::uint32_t(count));
  for (std::int64_t i = 2; i < 2 + 2 * std::int64_t{count}; ++i) {
    for (const float f : {lines[i].x, lines[i].y, lines[i].z}) trace.push_back(std::bit_cast<std::uint32_t>(f));
  }
}

void AddPicture(Trace& trace) {
  const platform::PixelView view = BackBuffer->Pixels();
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) trace.push_back(view.At(x, y));
  }
}

// Counts what is not 0, the colour DrawFrame clears to.
int DrawnPixels() {
  const platform::PixelView view = BackBuffer->Pixels();
  int drawn = 0;
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) drawn += view.At(x, y) != 0;
  }
  return drawn;
}

const D3DVECTOR kPosition{0, 0, 0};
constexpr float kAngle = 0.3f;

// Clears the picture and draws one character in `mode` with `draw`.
template <class Draw>
void DrawFrame(std::int16_t mode, Draw draw) {
  const D3DRECT whole{0, 0, static_cast<std::int32_t>(Viewport.dwWidth),
                      static_cast<std::int32_t>(Viewport.dwHeight)};
  // Both characters share one back buffer and depth buffer. Without this clear the picture would
  // still hold the other figure, and its depths could hide parts of this one.
  Device->Clear(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  Device->BeginScene();
  // Set anew for every frame, since the device keeps the state and the other character may have
  // left a different one.
  Device->SetRenderState(D3DRENDERSTATE_FILLMODE, mode == 0 ? D3DFILL_SOLID : D3DFILL_WIREFRAME);
  draw();
  Device->EndScene();
}

class TwoCharacters : public ::testing::Test {
 protected:
  // The display objects and settings are globals, so leftovers of earlier tests are dropped before
  // anything is set up. The order of the Init calls matters: DirectDraw wants the depth buffer
  // attached to the render target before the device is created on it.
  TwoCharacters() {
    ResetModelSlots();
    ResetRenderSettings();
    ResetSkeletonLines();
    ReleaseDisplayObjects();
    ResetDeviceSetup();
    InitDisplay(nullptr);
    InitDirect3D();
    CreateZBuffer();
    InitDevice();
    InitRenderStates();
    D3DMATRIX view;
    DxRoot().ViewMatrix(view, MakeVector(0, 40, -120), MakeVector(0, 30, 0), MakeVector(0, 1, 0), 0);
    // Set once for the whole test, so the lone and the paired drawings share one view.
    Device->SetTransform(D3DTRANSFORMSTATE_VIEW, view);
  }
  ~TwoCharacters() override {
    ReleaseDisplayObjects();
    ResetModelSlots();
    ResetRenderSettings();
  }

  // The demo's way, on model and playback slot 1 in RenderMode `mode`: one
  // trace after the start and one after each step.
  static std::vector<Trace> Alone(const std::string& file, std::int16_t mode) {
    // Empties the slots so that the second file's reference run takes over nothing from the first.
    ResetModelSlots();
    RenderMode = mode;
    PlayStates[1] = LoadModel(file, 1);
    for (const std::int16_t mesh : {1, 2}) SplitTexCoords(1, mesh);
    StartAnimation(1, 1, kAnim, 0);
    std::vector<Trace> traces(1);
    AddPose(traces.back(), PlayStates[1]);
    for (const float step : kSteps) {
      UpdateAnimation(1, 1, step);
      DrawFrame(mode, [] { DrawCharacter(1, kPosition, kAngle, 1); });
      traces.emplace_back();
      AddPose(traces.back(), PlayStates[1]);
      AddLines(traces.back(), SkeletonLines, SkeletonLineCount);
      AddPicture(traces.back());
    }
    // Guards against references that agree merely because nothing was drawn; it looks at the
    // picture of the last step.
    EXPECT_GT(DrawnPixels(), 500) << file << ": the figure is in the picture";
    // Leaves the slots and the line count empty, which the test relies on at its end to tell
    // whether the other way of drawing touched them.
    ResetModelSlots();
    ResetSkeletonLines();
    RenderMode = 0;
    return traces;
  }

  // One character with a line list and traces of its own, so that nothing recorded for it passes
  // through the demo's globals.
  struct Shown {
    Character character;
    SkeletonLineList lines;
    std::vector<Trace> traces;
  };

  // The counterpart of the start of Alone: load, set the mode, split both meshes, start the
  // animation, record the pose. The two have to stay in step, or the traces differ for reasons of
  // the test's own.
  static Shown Load(const std::string& file, std::int16_t mode) {
    Shown shown{LoadCharacter(file), {}, {}};
    shown.character.render_mode = mode;
    for (const std::int16_t mesh : {1, 2}) SplitTexCoords(shown.character.model, mesh);
    StartAnimation(shown.character, kAnim, 0);
    shown.traces.emplace_back();
    AddPose(shown.traces.back(), shown.character.state);
    return shown;
  }

  // Repeats the body of the loop in Alone, with pose, lines and picture recorded in the same
  // order. The picture has to be read before the other character's step clears it.
  static void Step(Shown& shown, float step) {
    UpdateAnimation(shown.character, step);
    DrawFrame(shown.character.render_mode,
              [&] { DrawCharacter(shown.character, kPosition, kAngle, shown.lines); });
    shown.traces.emplace_back();
    AddPose(shown.traces.back(), shown.character.state);
    AddLines(shown.traces.back(), shown.lines.lines, shown.lines.count);
    AddPicture(shown.traces.back());
  }
};

// The reference runs come first and finish before either character is loaded by value. Then the
// two alternate on every step, so state leaking from one to the other would show in a trace.
TEST_F(TwoCharacters, TakenInTurnEachGivesWhatItGivesAlone) {
  const std::string walk = MARIONETTE_VECTORS_DIR "/0100-walk.ani";
  const std::string heros = MARIONETTE_BIN_DIR "/heros.ani";
  const std::vector<Trace> walk_alone = Alone(walk, 1);
  const std::vector<Trace> heros_alone = Alone(heros, 0);
  // Two equal references could not reveal a mix-up of the two characters.
  ASSERT_NE(walk_alone, heros_alone);

  Shown a = Load(walk, 1);
  Shown b = Load(heros, 0);
  for (const float step : kSteps) {
    Step(a, step);
    Step(b, step);
  }
  // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the contents of the traces on a
  // failure, and they hold whole pictures.
  EXPECT_TRUE(a.traces == walk_alone) << "the walk, drawn in mode 1";
  EXPECT_TRUE(b.traces == heros_alone) << "our figure, drawn in mode 0";
  EXPECT_TRUE(Models[1].Bones.Empty() && PlayStates[1].Pose.Empty()) << "the demo's slots are not used";
  EXPECT_EQ(SkeletonLineCount, 0);
}

}  // namespace
}  // namespace marionette
