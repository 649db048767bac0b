// The CPU's part of showing a 640 x 480 RGB565 picture on a window surface:
// conversion to the screen's format and scaling with black bars, for pictures
// that change everywhere each time (changing:1, the worst case) and not at all.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "allocation_counter.h"
#include "platform/window/sdl_pixels.h"
#include "platform/window/surface_blit.h"

namespace {

// Times Draw alone: the pictures, the surface and the fitting are made before the loop. The
// surface must outlive the loop, because the view refers to it.
void BM_SurfaceBlit(benchmark::State& state, int width, int height, Uint32 format) {
  constexpr int kWidth = 640, kHeight = 480;
  const bool changing = state.range(0) != 0;
  std::vector<std::uint16_t> pictures[2] = {std::vector<std::uint16_t>(kWidth * kHeight),
                                            std::vector<std::uint16_t>(kWidth * kHeight)};
  for (std::size_t i = 0; i < pictures[0].size(); ++i) {
    // Keeps bits 16 to 31 of the product, so neighbours differ widely: i = 1 gives 0x9E37, and its
    // complement below is 0x61C8. With every bit flipped, no pixel is the same in both pictures.
    pictures[0][i] = std::uint16_t(i * 2654435761u >> 16);
    pictures[1][i] = std::uint16_t(~pictures[0][i]);
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, format);
  if (surface == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const platform::ScreenPixels view = platform::ViewOf(*surface);
  platform::SurfaceBlit blit;
  blit.Fit(view, kWidth, kHeight);
  // Read after Fit, so that only what the loop allocates is counted, as a total over all
  // iterations.
  const std::size_t allocations = AllocationCount();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(blit.Draw(pictures[next].data(), kWidth, view));
    // Alternates 0, 1, 0, 1; without it, every call gets the same picture as the one before.
    if (changing) next ^= 1;
  }
  state.counters["allocations"] = double(AllocationCount() - allocations);
  SDL_FreeSurface(surface);
}

// Size and format equal the picture's, so this case needs neither scaling nor conversion.
BENCHMARK_CAPTURE(BM_SurfaceBlit, Same640x480Rgb565, 640, 480, SDL_PIXELFORMAT_RGB565)
    ->ArgName("changing")->Arg(1)->Arg(0);
BENCHMARK_CAPTURE(BM_SurfaceBlit, To640x480Xrgb8888, 640, 480, SDL_PIXELFORMAT_XRGB8888)
    ->ArgName("changing")->Arg(1)->Arg(0);
// With the aspect kept, 720 / 480 scales by 1.5 to 960 x 720, which leaves 320 columns for the
// bars.
BENCHMARK_CAPTURE(BM_SurfaceBlit, Scaled1280x720Xrgb8888, 1280, 720, SDL_PIXELFORMAT_XRGB8888)
    ->ArgName("changing")->Arg(1)->Arg(0);
BENCHMARK_CAPTURE(BM_SurfaceBlit, Scaled1920x1080Xrgb8888, 1920, 1080, SDL_PIXELFORMAT_XRGB8888)
    ->ArgName("changing")->Arg(1)->Arg(0);
// Here the width is the limit: twice the size is 1280 x 960, which leaves 64 rows for the bars.
BENCHMARK_CAPTURE(BM_SurfaceBlit, Scaled1280x1024Rgb565, 1280, 1024, SDL_PIXELFORMAT_RGB565)
    ->ArgName("changing")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
