// The program's scene for one frame through marionette's device and, when
// built with OSMesa, through llvmpipe in the calling thread and with all its
// threads: the median frame time of each, and how they compare.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <unistd.h>

#include "graphics/display_objects.h"
#include "llvmpipe_runs.h"
#include "marionette_scene.h"
#include "platform/dx7/surface.h"
#include "scene_pictures.h"
#include "shell/shutdown.h"

namespace marionette {
namespace {

struct Options {
  int frame = 40;
  SampleCounts counts{20, 500};
  std::string picture_folder;
};

SceneMedians MeasureMarionette(const SceneFrame& scene, SampleCounts counts) {
  SceneMedians medians{};
  for (std::size_t i = 0; i < kSceneWorkloads.size(); ++i) {
    medians[i] = MedianFrameMilliseconds([&] { DrawWithDevice(scene, kSceneWorkloads[i]); }, counts);
  }
  return medians;
}

void WriteMarionettePictures(const SceneFrame& scene, const std::string& folder) {
  for (const SceneWorkload& workload : kSceneWorkloads) {
    if (!workload.draws_scene) continue;
    DrawWithDevice(scene, workload);
    WriteScenePicture(folder, "marionette", workload, BackBuffer->Pixels());
  }
}

void PrintTable(const Options& options, const SceneMedians& ours,
                const std::optional<LlvmpipeFigures>& llvmpipe) {
  std::printf("frame %d of the scene, %d x %d RGB565, 16-bit depth; median of %d frames, ms\n",
              options.frame, kDisplayWidth, kDisplayHeight, options.counts.timed);
  std::printf("%-14s %11s", "", "marionette");
  if (llvmpipe) {
    std::printf(" %14s %15s %15s %15s", "llvmpipe 1 thr", "llvmpipe all", "1 thr / ours",
                "all / ours");
  }
  std::printf("\n");
  for (std::size_t i = 0; i < kSceneWorkloads.size(); ++i) {
    std::printf("%-14s %11.3f", kSceneWorkloads[i].label, ours[i]);
    if (llvmpipe) {
      std::printf(" %14.3f %15.3f %15.2f %15.2f", llvmpipe->calling_thread[i], llvmpipe->all_threads[i],
                  llvmpipe->calling_thread[i] / ours[i], llvmpipe->all_threads[i] / ours[i]);
    }
    std::printf("\n");
  }
  if (llvmpipe) {
    std::printf("llvmpipe all: its default threads (one per processor, %ld online); "
                "ratios: llvmpipe's time / marionette's\n",
                sysconf(_SC_NPROCESSORS_ONLN));
  }
}

int Run(const Options& options) {
  const SceneFrame scene = PrepareScene(MARIONETTE_BIN_DIR, options.frame);
  const std::optional<LlvmpipeFigures> llvmpipe =
      MeasureLlvmpipe(scene, options.counts, options.picture_folder);
  const SceneMedians ours = MeasureMarionette(scene, options.counts);
  if (!options.picture_folder.empty()) WriteMarionettePictures(scene, options.picture_folder);
  PrintTable(options, ours, llvmpipe);
  return 0;
}

}  // namespace
}  // namespace marionette

int main(int argc, char** argv) {
  marionette::Options options;
  CLI::App app{"Times the program's scene through marionette's device and through llvmpipe."};
  app.add_option("--frame", options.frame, "the program's frame to draw (16 ms frames, no keys)")
      ->check(CLI::Range(2, 1000000));
  app.add_option("--samples", options.counts.timed, "frames timed per renderer and mode")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--png", options.picture_folder,
                 "write each renderer's picture of render modes 0 to 2 into this folder")
      ->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);
  try {
    return marionette::Run(options);
  } catch (const marionette::ProgramEnd& end) {
    std::fprintf(stderr, "scene_bench: %s\n", end.message.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "scene_bench: %s\n", error.what());
  }
  return 1;
}
