/*
 * Runs the demo's main loop: Game loads the scene once, then repeats RunFrame until an exception
 * ends it. Each frame clears the back buffer, draws the ground, the character and the title, aims
 * the camera, writes the texts and flips, and only then applies the keys and measures the time.
 * Movement and animation therefore use the length of the frame before, kept in FrameDelta. The
 * steps share the position, the heading and the quads as module state, and Device, BackBuffer and
 * Viewport have to be set up before LoadScene.
 */
#include "shell/game.h"

#include <cmath>
#include <cstdio>

#include "anim/update_animation.h"
#include "core/checked.h"
#include "core/errors.h"
#include "graphics/display_objects.h"
#include "graphics/device_setup.h"
#include "maths/mmaths.h"
#include "model/load_model.h"
#include "model/split_tex_coords.h"
#include "model/start_animation.h"
#include "platform/dx7/device.h"
#include "platform/dx7/surface.h"
#include "render/draw_character.h"
#include "render/render_settings.h"
#include "shell/character_check.h"
#include "shell/form1.h"
#include "shell/frame_timer.h"
#include "shell/keyboard.h"
#include "shell/scene.h"
#include "shell/scene_builders.h"
#include "shell/shutdown.h"

namespace marionette {

float PosX = 0, PosZ = 0, Heading = 0;

namespace {

// Slots 0 to 4 of each quad; its corners go into 1 to 4.
constexpr std::size_t kQuadSlots = 5;
// Two slots because RunFrame hands over Range(0, 1); LoadScene fills slot 0 alone, and the count
// given to Clear is 1.
constexpr std::size_t kClearRectSlots = 2;

// Built once before the first frame.
std::shared_ptr<DirectDrawSurface7> GroundTexture, TitleTexture;
core::IndexedList<D3DLVERTEX> GroundVerts(0, kQuadSlots);
core::IndexedList<D3DTLVERTEX> TitleVerts(0, kQuadSlots);
core::IndexedList<D3DRECT> ClearRect(0, kClearRectSlots);
D3DMATRIX MatWorld, MatView;

// Red 0, green 255, blue 255 as a Windows colour value (0x00BBGGRR).
constexpr std::int32_t kCyan = 0x00FFFF00;

// A little less than two pi: the heading is kept between 0 and this.
constexpr float kFullTurn = 6.283184f;

}  // namespace

void ResetGame() {
  PosX = PosZ = Heading = 0;
  GroundTexture.reset();
  TitleTexture.reset();
  GroundVerts.Redim(0, kQuadSlots);
  TitleVerts.Redim(0, kQuadSlots);
  ClearRect.Redim(0, kClearRectSlots);
  MatWorld = MatView = D3DMATRIX{};
}

D3DVECTOR CharacterPosition() { return MakeVector(PosX, 0, PosZ); }

float CharacterAngle() { return core::ToFloat(Heading - kHeadingOffset); }

// The divisor is a double, so parts of an animation frame are kept: 50 ms / 40 gives a step of
// 1.25.
float AnimationStep() { return core::ToFloat(FrameDelta / kMillisecondsPerAnimationFrame); }

void LoadScene() {
  const std::string character_file = ProgramFile(kCharacterFile);
  PlayStates[kCharacterSlot] = LoadModel(character_file, kCharacterSlot);
  // A file the demo cannot run stops it here, in check's words, not in a frame.
  RequireRunnable(Models[kCharacterSlot], character_file);
  StartAnimation(kCharacterSlot, kCharacterSlot, kPlayedAnimation, 0);
  LoadBodyTextures();
  for (const std::int16_t mesh : kSplitMeshes) SplitTexCoords(kCharacterSlot, mesh);
  GroundTexture = LoadGroundTexture();
  TitleTexture = LoadTitleTexture();
  // The blend factors are set once, as DrawScene just switches blending on for the title and off
  // again: the picture times its alpha is added to what is already drawn.
  Device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  Device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  Device->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
  BuildGroundSquare(GroundVerts);
  BuildTitleQuad(TitleVerts);
  Device->SetRenderTarget(BackBuffer);
  Device->SetViewport(Viewport);
  ClearRect[0] = D3DRECT{static_cast<std::int32_t>(Viewport.dwX),
                         static_cast<std::int32_t>(Viewport.dwY),
                         static_cast<std::int32_t>(Viewport.dwWidth),
                         static_cast<std::int32_t>(Viewport.dwHeight)};
  BackBuffer->BltColorFill(RECT{}, 0);
  DxRoot().IdentityMatrix(MatWorld);
  // Stored last, so that the time spent loading is not measured as part of the first frame.
  LastTick = DxRoot().TickCount();
}

namespace {

// The character's step and drawing. A fault met there (at a frame time the
// check before the first frame did not follow) names the character file,
// the animation and the time.
void AnimateAndDrawCharacter() {
  // Read before the update, which moves Time on, so that a message gives the time the failing step
  // started from.
  const float time = PlayStates[kCharacterSlot].Time;
  const float step = AnimationStep();
  try {
    UpdateAnimation(kCharacterSlot, kCharacterSlot, step);
    DrawCharacter(kCharacterSlot, CharacterPosition(), CharacterAngle(), kCharacterSlot);
  } catch (const core::Error& error) {
    char when[96];
    std::snprintf(when, sizeof when, "animation %d, time %g + %g: ", kPlayedAnimation, double{time},
                  double{step});
    core::RaiseRetold(error, ProgramFile(kCharacterFile) + ": " + when + error.what());
  }
}

// Ground, character and title overlay, between the two message hand-overs.
void DrawScene() {
  Device->BeginScene();
  Device->SetTransform(D3DTRANSFORMSTATE_WORLD, MatWorld);
  Device->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
  Device->SetTexture(0, GroundTexture);
  Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, GroundVerts.Range(1, 4), 4, 0);
  // Modes 1 and 2 show the character in wireframe; the mode must go back to solid afterwards or
  // the title would be drawn as lines too.
  Device->SetRenderState(D3DRENDERSTATE_FILLMODE,
                         RenderMode == 1 || RenderMode == 2 ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
  AnimateAndDrawCharacter();
  Device->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
  Device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  Device->SetTexture(0, TitleTexture);
  Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, TitleVerts.Range(1, 4), 4, 0);
  Device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  Device->EndScene();
}

// The camera for the next frame: from a fixed eye towards the character.
void AimCamera() {
  const D3DVECTOR eye = MakeVector(kEyeX, kEyeY, kEyeZ);
  // One unit ahead along the heading: at position 0, 0 and heading 0 the target is (1, 20, 0). The
  // scene has already ended here, so the view serves the next frame's drawing.
  const D3DVECTOR target = MakeVector(PosX + std::cos(double{Heading}), kEyeY,
                                      PosZ + std::sin(double{Heading}));
  DxRoot().ViewMatrix(MatView, eye, target, MakeVector(0, 1, 0), 0);
  Device->SetTransform(D3DTRANSFORMSTATE_VIEW, MatView);
}
// Writes straight onto the back buffer after EndScene and before the flip, so the texts lie over
// the finished scene.
void WriteTexts() {
  BackBuffer->SetForeColor(kCyan);
  BackBuffer->DrawText(200, 400, "[Space] : Change render (skeleton/solid : squelette/solide)",
                       false);
  BackBuffer->DrawText(200, 420, "Arrow keys / Fléches : Move / Bouge", false);
  char fps_text[32];
  std::snprintf(fps_text, sizeof fps_text, "FPS : %.0f", double{FPS});
  BackBuffer->DrawText(0, 0, fps_text, false);
}

// Scales the motion by the frame time, so speed does not depend on the frame rate: 50 ms turns by
// 0.05 radians and moves by 0.5 units. The turn comes first, so a move in the same frame already
// follows the new heading.
void ApplyKeys() {
  const double delta = FrameDelta;
  if (LeftKey) Heading = core::ToFloat(Heading + 0.001 * delta);
  if (RightKey) Heading = core::ToFloat(Heading - 0.001 * delta);
  if (UpKey) {
    PosX = core::ToFloat(PosX + 0.01 * (delta * std::cos(double{Heading})));
    PosZ = core::ToFloat(PosZ + 0.01 * (delta * std::sin(double{Heading})));
  }
  if (DownKey) {
    PosX = core::ToFloat(PosX - 0.01 * (delta * std::cos(double{Heading})));
    PosZ = core::ToFloat(PosZ - 0.01 * (delta * std::sin(double{Heading})));
  }
  if (SpaceKey) {
    // Cleared once acted on, so that one key event changes the mode once; the modes run 0, 1, 2
    // and back to 0.
    SpaceKey = false;
    RenderMode = core::Add16(RenderMode, 1);
    if (RenderMode > 2) RenderMode = 0;
  }
}

// One correction each way at most per frame.
void KeepHeadingInRange() {
  // For example 6.3 becomes about 0.0168, and -0.05 becomes about 6.2332.
  if (Heading > kFullTurn) Heading = core::ToFloat(double{Heading} - kFullTurn);
  if (Heading < 0) Heading = core::ToFloat(double{Heading} + kFullTurn);
}

}  // namespace

void RunFrame() {
  Device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  const D3DCOLOR clear_color = DxRoot().CreateColorRGBA(0, 0, 0, 1);
  Device->Clear(1, ClearRect.Range(0, 1), D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear_color, 1.0f, 0);
  DoEvents();
  DrawScene();
  AimCamera();
  WriteTexts();
  Primary->Flip(nullptr, DDFLIP_WAIT);
  // Key events that arrived during the drawing are taken in here, just before ApplyKeys reads the
  // flags.
  DoEvents();
  ApplyKeys();
  KeepHeadingInRange();
  FrameTimer();
}

// The loop has no exit of its own. Escape raises ProgramEnd out of DoEvents; that is no
// std::exception, so it passes this handler. An error is caught and turned by ShutDown into a
// ProgramEnd with status 1.
void Game() {
  try {
    LoadScene();
    for (;;) RunFrame();
  } catch (const std::exception& error) {
    ShutDown(error);
  }
}

}  // namespace marionette
