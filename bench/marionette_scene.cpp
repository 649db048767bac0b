/*
 * Draws one frame on the program's global device: the clear, then ground, character and title in
 * that order. Fill mode and blending stay set on the device from one draw to the next, so each
 * step sets the fill mode it needs. Only the character follows the workload's render mode; ground
 * and title are solid.
 */
#include "marionette_scene.h"

#include "graphics/device_setup.h"
#include "platform/dx7/device.h"
#include "render/draw_character.h"
#include "render/render_settings.h"
#include "platform/dx7/surface.h"
#include "shell/scene.h"

namespace marionette {
namespace {

void DrawGround(const SceneFrame& scene) {
  D3DMATRIX identity;
  DxRoot().IdentityMatrix(identity);
  // A world matrix left by an earlier draw would otherwise move the ground.
  Device->SetTransform(D3DTRANSFORMSTATE_WORLD, identity);
  Device->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
  Device->SetTexture(0, scene.ground_texture);
  Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, scene.ground.data(), 4, 0);
}

void DrawTitle(const SceneFrame& scene) {
  Device->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
  Device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  Device->SetTexture(0, scene.title_texture);
  Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, scene.title.data(), 4, 0);
  // Blending is meant for the title alone and would otherwise stay on for later draws.
  Device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
}

}  // namespace

void DrawWithDevice(const SceneFrame& scene, const SceneWorkload& workload) {
  const D3DRECT whole{static_cast<std::int32_t>(Viewport.dwX), static_cast<std::int32_t>(Viewport.dwY),
                      static_cast<std::int32_t>(Viewport.dwWidth),
                      static_cast<std::int32_t>(Viewport.dwHeight)};
  Device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  Device->Clear(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, DxRoot().CreateColorRGBA(0, 0, 0, 1),
                1.0f, 0);
  if (!workload.draws_scene) {
    BackBuffer->Pixels();  // the device finishes what it kept before anyone reads the picture
    return;
  }
  Device->BeginScene();
  DrawGround(scene);
  RenderMode = workload.render_mode;
  // Mode 0 fills the triangles; any other value draws their edges.
  Device->SetRenderState(D3DRENDERSTATE_FILLMODE, RenderMode == 0 ? D3DFILL_SOLID : D3DFILL_WIREFRAME);
  DrawCharacter(kCharacterSlot, scene.position, scene.angle, kCharacterSlot);
  DrawTitle(scene);
  Device->EndScene();
}

}  // namespace marionette
