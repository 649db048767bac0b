// The device as the program drives it: clearing the target and depth
// buffer, and the textured ground square seen from the program's camera.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "platform/dx7/constants.h"
#include "platform/dx7/device.h"
#include "platform/dx7/direct3d7.h"
#include "platform/dx7/directdraw7.h"
#include "platform/dx7/directx7.h"
#include "platform/dx7/surface.h"

namespace {

struct Display {
  DirectX7 dx;
  std::shared_ptr<DirectDraw7> ddraw = dx.DirectDrawCreate("");
  std::shared_ptr<DirectDrawSurface7> primary, back, ground;
  std::shared_ptr<Direct3DDevice7> device;

  Display() {
    ddraw->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    ddraw->SetDisplayMode(640, 480, 16, 0, 0);
    DDSURFACEDESC2 chain;
    chain.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    chain.dwBackBufferCount = 1;
    chain.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    primary = ddraw->CreateSurface(chain);
    back = primary->GetAttachedSurface({DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE, 0, 0, 0});
    DDSURFACEDESC2 z;
    z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    z.dwWidth = 640;
    z.dwHeight = 480;
    z.ddpfPixelFormat = platform::Depth16Format();
    z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
    back->AddAttachedSurface(ddraw->CreateSurface(z));
    device = ddraw->GetDirect3D()->CreateDevice("IID_IDirect3DRGBDevice", back);

    DDSURFACEDESC2 t;
    t.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    t.dwWidth = t.dwHeight = 256;
    t.ddpfPixelFormat = platform::Rgb565Format();
    t.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
    ground = ddraw->CreateSurface(t);
    auto& texels = ground->WritablePixels().pixels;
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint16_t(i * 2654435761u >> 16);
  }
};

void BM_ClearTargetAndDepth(benchmark::State& state) {
  Display display;
  const D3DRECT rect{0, 0, 640, 480};
  const std::size_t allocations = AllocationCount();
  for (auto _ : state) {
    display.device->Clear(1, &rect, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    benchmark::ClobberMemory();
  }
  state.counters["allocations"] = double(AllocationCount() - allocations);
}
BENCHMARK(BM_ClearTargetAndDepth)->Unit(benchmark::kMicrosecond);

D3DLVERTEX Corner(float x, float z, float tu, float tv) {
  D3DLVERTEX v;
  v.x = x;
  v.z = z;
  v.color = v.specular = 0xFFFFFFFF;
  v.tu = tu;
  v.tv = tv;
  return v;
}

// Redrawing at the same depth passes the less-or-equal test, so every
// iteration fills the whole lower half of the screen.
void BM_GroundFromTheProgramsCamera(benchmark::State& state) {
  Display display;
  Direct3DDevice7& device = *display.device;
  D3DMATRIX projection, view;
  display.dx.ProjectionMatrix(projection, 1, 2000, 1.5707964f);
  display.dx.ViewMatrix(view, {100, 20, 100}, {1, 20, 0}, {0, 1, 0}, 0);
  device.SetTransform(D3DTRANSFORMSTATE_PROJECTION, projection);
  device.SetTransform(D3DTRANSFORMSTATE_VIEW, view);
  device.SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
  device.SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
  device.SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
  device.SetTexture(0, display.ground);
  device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
  const std::vector<D3DLVERTEX> ground = {Corner(500, -500, 1, 0), Corner(-500, -500, 0, 0),
                                          Corner(500, 500, 1, 1), Corner(-500, 500, 0, 1)};
  device.BeginScene();
  device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, ground.data(), 4, 0);
  const std::size_t allocations = AllocationCount();
  for (auto _ : state) {
    device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, ground.data(), 4, 0);
    benchmark::ClobberMemory();
  }
  state.counters["allocations"] = double(AllocationCount() - allocations);
  device.EndScene();
}
BENCHMARK(BM_GroundFromTheProgramsCamera)->Unit(benchmark::kMillisecond);

}  // namespace
