// One whole frame of the program (all its steps, text and the flip to the
// offscreen window) in each render mode, after a sleep as in the running
// demo (with an arithmetic control), the character alone (also after the
// sleep), and the character's transforms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "allocation_counter.h"
#include "graphics/display_objects.h"
#include "offscreen_program.h"
#include "platform/dx7/device.h"
#include "render/draw_character.h"
#include "model/playback_state.h"
#include "render/character_transforms.h"
#include "render/render_settings.h"
#include "shell/game.h"
#include "shell/scene.h"

namespace marionette {
namespace {

// The program set up once, on the offscreen window, with the files in <build>/bin.
void SetUpProgramOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  StartProgramOffscreen(MARIONETTE_BIN_DIR);
}

// What the running demo sleeps between two frames at 60 Hz (a period less
// the frame), out of the timing.
void SleepRestOfPeriod(benchmark::State& state) {
  state.PauseTiming();
  std::this_thread::sleep_for(std::chrono::microseconds(16667 - 1000));
  state.ResumeTiming();
}

void BM_WholeFrame(benchmark::State& state) {
  SetUpProgramOnce();
  RenderMode = static_cast<std::int16_t>(state.range(0));
  for (int warm = 0; warm < 3; ++warm) RunFrame();
  const std::size_t allocations_before = AllocationCount();
  for (auto _ : state) RunFrame();
  state.counters["allocations_per_frame"] = benchmark::Counter(
      static_cast<double>(AllocationCount() - allocations_before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("render_mode")->Unit(benchmark::kMicrosecond);

// A solid frame after the thread slept the rest of a 60 Hz period, as the
// running demo draws them: caches and clocks are colder than back to back.
void BM_WholeFrameAfterSleep(benchmark::State& state) {
  SetUpProgramOnce();
  RenderMode = 0;
  for (auto _ : state) {
    SleepRestOfPeriod(state);
    RunFrame();
  }
}
BENCHMARK(BM_WholeFrameAfterSleep)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The character alone, drawn again over the last frame in solid (0) or
// wireframe (1): its meshes through the front end and the set-up; with
// sleep 1, each time after the sleep of a 60 Hz period, as the running demo
// draws it.
void BM_CharacterOnly(benchmark::State& state) {
  SetUpProgramOnce();
  RenderMode = static_cast<std::int16_t>(state.range(0));
  const bool sleep = state.range(1) != 0;
  RunFrame();
  Device->SetRenderState(D3DRENDERSTATE_FILLMODE, RenderMode == 0 ? D3DFILL_SOLID : D3DFILL_WIREFRAME);
  const D3DVECTOR position = CharacterPosition();
  const float angle = CharacterAngle();
  for (auto _ : state) {
    if (sleep) SleepRestOfPeriod(state);
    Device->BeginScene();
    DrawCharacter(kCharacterSlot, position, angle, kCharacterSlot);
    Device->EndScene();
  }
  Device->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
}
BENCHMARK(BM_CharacterOnly)
    ->Args({0, 0})
    ->Args({1, 0})
    ->ArgNames({"render_mode", "sleep"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterOnly)
    ->Args({0, 1})
    ->ArgNames({"render_mode", "sleep"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

// The control for the one above: arithmetic of about a frame's length that
// touches no memory, after the same sleep. If it takes as long as back to
// back, the frame's extra cost after a sleep is memory, not clocks.
void BM_ArithmeticAfterSleep(benchmark::State& state) {
  const bool sleep = state.range(0) != 0;
  for (auto _ : state) {
    if (sleep) SleepRestOfPeriod(state);
    double x = 1;
    for (int i = 0; i < 120000; ++i) x = x * 1.0000001 + 1e-9;
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_ArithmeticAfterSleep)->Arg(0)->Arg(1)->ArgName("sleep")->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_CharacterTransforms12Bones(benchmark::State& state) {
  SetUpProgramOnce();
  const ModelRecord& model = Models[kCharacterSlot];
  const PlaybackState& pose = PlayStates[kCharacterSlot];
  const D3DVECTOR position{3, 0, -2};
  for (auto _ : state) {
    for (std::int16_t bone = 1; bone <= 12; ++bone) {
      benchmark::DoNotOptimize(BoneWorldMatrix(model.Bones[bone], pose.Pose[bone], position, 0.7f));
    }
  }
}
BENCHMARK(BM_CharacterTransforms12Bones);

}  // namespace
}  // namespace marionette

BENCHMARK_MAIN();
