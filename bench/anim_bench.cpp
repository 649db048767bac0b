// The animation step of a 12-bone keyed walk, and loading a 1 MB character file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "allocation_counter.h"
#include "anim/update_animation.h"
#include "model/load_model.h"
#include "model/model_writer.h"
#include "model/start_animation.h"
#include "shell/scene.h"

namespace marionette {
namespace {

// Each iteration moves the same playback on by 0.4, so the timed steps run through successive
// poses of the walk instead of repeating one.
void BM_UpdateAnimation12Bones(benchmark::State& state) {
  PlayStates[kCharacterSlot] = LoadModel(MARIONETTE_VECTORS_DIR "/0100-walk.ani", kCharacterSlot);
  StartAnimation(kCharacterSlot, kCharacterSlot, kPlayedAnimation, 0);
  // Taken after loading and starting, so that their allocations stay out of the count. The counter
  // is the total over the whole loop, not a figure per step.
  const std::size_t allocations_before = AllocationCount();
  for (auto _ : state) {
    UpdateAnimation(kCharacterSlot, kCharacterSlot, 0.4f);
    benchmark::DoNotOptimize(PlayStates[kCharacterSlot].Pose[12].Pos);
  }
  state.counters["allocations"] =
      static_cast<double>(AllocationCount() - allocations_before);
}
BENCHMARK(BM_UpdateAnimation12Bones);

// A model of 1 MB: twelve meshes of about 2700 vertices and their indices.
std::string WriteMegabyteModel() {
  // The walk file serves as a template: loading it fills Models[0], whose meshes are then enlarged
  // before the model is written out.
  LoadModel(MARIONETTE_VECTORS_DIR "/0100-walk.ani", 0);
  ModelRecord model = Models[0];
  for (auto& mesh : model.Meshes) {
    mesh.Vertices.Redim(0, 2700);
    mesh.Indices.Redim(0, 840);
  }
  const auto path = (std::filesystem::temp_directory_path() / "marionette-bench-1mb.ani").string();
  WriteModelFile(model, path);
  return path;
}

void BM_LoadModel1MB(benchmark::State& state) {
  const std::string path = WriteMegabyteModel();
  // The size has to be read here because the file is gone after the loop, while the iterations all
  // load it again.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  for (auto _ : state) benchmark::DoNotOptimize(LoadModel(path, 1));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadModel1MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marionette

BENCHMARK_MAIN();
