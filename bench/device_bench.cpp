// The device as the program drives it: clearing the target and depth
// buffer, and the textured ground square seen from the program's camera.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "headless_display.h"
#include "shell/scene.h"

namespace {

// The test suite's headless chain, with a ground-sized texture of scattered texels.
struct Display : platform::testing::HeadlessDisplay {
  std::shared_ptr<DirectDrawSurface7> ground =
      Texture(marionette::kGroundTextureSize, marionette::kGroundTextureSize);

  Display() {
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
  display.UseProgramCamera();
  device.SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
  device.SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
  device.SetTexture(0, display.ground);
  device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
  constexpr auto h = static_cast<float>(marionette::kGroundHalfSize);
  const std::vector<D3DLVERTEX> ground = {Corner(h, -h, 1, 0), Corner(-h, -h, 0, 0),
                                          Corner(h, h, 1, 1), Corner(-h, h, 0, 1)};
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
