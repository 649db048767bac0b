// The program's scene for one frame through marionette's device, on one
// thread and on all, and, when built with OSMesa, through llvmpipe in the
// calling thread and with all its threads: the median frame time of each,
// and how they compare.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "graphics/display_objects.h"
#include "llvmpipe_runs.h"
#include "marionette_scene.h"
#include "platform/dx7/surface.h"
#include "platform/threads/thread_choice.h"
#include "scene_pictures.h"
#include "shell/shutdown.h"
#include "viewer_frame.h"

namespace marionette {
namespace {

struct Options {
  int frame = 40;
  // The --samples option replaces only the timed count; the other count keeps its value from here.
  SampleCounts counts{20, 500};
  // Empty means no pictures are written, which is the default.
  std::string picture_folder;
};

// The sizes of the viewer's tables, at which its whole frame is timed too.
constexpr DisplaySize kViewerSizes[] = {{1920, 1080}, {3840, 2160}};

// Devices made from now on draw on `threads` threads, at every size.
void DrawOnThreads(int threads) { setenv("MARIONETTE_THREADS", std::to_string(threads).c_str(), 1); }

using OurMedians = std::array<FrameTimes, kSceneWorkloads.size()>;

OurMedians MeasureMarionette(const SceneFrame& scene, SampleCounts counts) {
  OurMedians medians{};
  for (std::size_t i = 0; i < kSceneWorkloads.size(); ++i) {
    medians[i] = MedianFrameTimes([&] { DrawWithDevice(scene, kSceneWorkloads[i]); }, counts);
  }
  return medians;
}

void WriteMarionettePictures(const SceneFrame& scene, const std::string& folder) {
  for (const SceneWorkload& workload : kSceneWorkloads) {
    // The clear-only workload also carries render mode 0, so its picture would get the same file
    // name as the real mode 0 scene.
    if (!workload.draws_scene) continue;
    // Each workload is drawn afresh and the back buffer read straight afterwards, before the next
    // draw replaces its contents.
    DrawWithDevice(scene, workload);
    WriteScenePicture(folder, "marionette-" + SceneSizeName(scene), workload, BackBuffer->Pixels());
  }
}

// One thread count's figures of our device.
struct OurFigures {
  int threads = 1;
  OurMedians scene{};
  std::optional<FrameTimes> viewer_frame;
};

// One size's figures: the scene through both renderers, ours on each thread
// count, at the viewer's sizes also the viewer's whole frame.
struct SizeFigures {
  int width = 0, height = 0;
  std::vector<OurFigures> ours;
  std::optional<LlvmpipeFigures> llvmpipe;
};

SizeFigures Measure(const SceneFrame& scene, const std::vector<int>& thread_counts, const Options& options) {
  SizeFigures figures{scene.width, scene.height, {}, {}};
  figures.llvmpipe = MeasureLlvmpipe(scene, options.counts, options.picture_folder);
  for (const int threads : thread_counts) {
    DrawOnThreads(threads);
    RemakeDevice(scene);
    figures.ours.push_back({threads, MeasureMarionette(scene, options.counts), std::nullopt});
  }
  if (!options.picture_folder.empty()) WriteMarionettePictures(scene, options.picture_folder);
  return figures;
}

void PrintRow(const char* label, const OurFigures& ours, const FrameTimes& times, const FrameTimes& one_thread,
              const std::optional<LlvmpipeFigures>& llvmpipe, std::size_t compared) {
  std::printf("%-14s %7d %11.3f %9.3f %9.2f", label, ours.threads, times.wall, times.cpu,
              times.cpu / one_thread.cpu);
  if (llvmpipe) {
    const double one = llvmpipe->calling_thread[compared], all = llvmpipe->all_threads[compared];
    std::printf(" %14.3f %13.3f %13.2f %11.2f", one, all, one / times.wall, all / times.wall);
  }
  std::printf("\n");
}

void PrintTable(const Options& options, const SizeFigures& figures) {
  std::printf("frame %d of the scene, %d x %d RGB565, 16-bit depth; median of %d frames, ms\n",
              options.frame, figures.width, figures.height, options.counts.timed);
  std::printf("%-14s %7s %11s %9s %9s", "", "threads", "marionette", "cpu", "cpu / 1");
  if (figures.llvmpipe) {
    std::printf(" %14s %13s %13s %11s", "llvmpipe 1 thr", "llvmpipe all", "1 thr / ours", "all / ours");
  }
  std::printf("\n");
  const OurFigures& one = figures.ours.front();
  for (std::size_t i = 0; i < kSceneWorkloads.size(); ++i) {
    for (const OurFigures& ours : figures.ours) {
      PrintRow(kSceneWorkloads[i].label, ours, ours.scene[i], one.scene[i], figures.llvmpipe, i);
    }
  }
  // llvmpipe draws the scene of mode 0 (with the title) and presents nothing.
  for (const OurFigures& ours : figures.ours) {
    if (ours.viewer_frame) {
      PrintRow("viewer frame", ours, *ours.viewer_frame, *one.viewer_frame, figures.llvmpipe, 1);
    }
  }
  std::printf("cpu: processor time of the frame summed over all threads; cpu / 1: over the same on 1 thread\n");
  if (figures.llvmpipe) {
    std::printf("llvmpipe all: its default threads (one per processor, %ld online); "
                "ratios: llvmpipe's time / marionette's\n",
                sysconf(_SC_NPROCESSORS_ONLN));
  }
  if (one.viewer_frame) {
    std::printf("viewer frame: marionette-tool view's whole frame in solid mode, the figure two thirds\n"
                "of the height: clear, ground, character, overlay, presentation on to an XRGB8888\n"
                "window surface; compared with llvmpipe's render mode 0\n");
  }
  std::printf("\n");
}

int Run(const Options& options) {
  // MARIONETTE_THREADS, else this process's processors: the second row of each table.
  const int all_threads = platform::ThreadsFromEnvironment().threads;
  const std::vector<int> thread_counts = all_threads > 1 ? std::vector<int>{1, all_threads} : std::vector<int>{1};
  const SceneFrame scene = PrepareScene(MARIONETTE_BIN_DIR, options.frame);
  std::vector<SizeFigures> tables{Measure(scene, thread_counts, options)};
  for (const DisplaySize size : kViewerSizes) {
    tables.push_back(Measure(AtViewerSize(scene, size), thread_counts, options));
  }
  // Last: the viewer makes the program's display objects anew.
  for (std::size_t size = 0; size < std::size(kViewerSizes); ++size) {
    for (OurFigures& ours : tables[size + 1].ours) {
      DrawOnThreads(ours.threads);
      ours.viewer_frame = MedianViewerFrameTimes(MARIONETTE_BIN_DIR, kViewerSizes[size], options.counts);
    }
  }
  for (const SizeFigures& table : tables) PrintTable(options, table);
  return 0;
}

}  // namespace
}  // namespace marionette

int main(int argc, char** argv) {
  marionette::Options options;
  CLI::App app{"Times the program's scene through marionette's device and through llvmpipe."};
  // The lower bound matches PrepareScene, which throws below 2; checking it here turns a bad value
  // into a usage error before any set-up.
  app.add_option("--frame", options.frame, "the program's frame to draw (16 ms frames, no keys)")
      ->check(CLI::Range(2, 1000000));
  app.add_option("--samples", options.counts.timed, "frames timed per renderer and mode")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--png", options.picture_folder,
                 "write each renderer's picture of render modes 0 to 2 into this folder")
      ->check(CLI::ExistingDirectory);
  // On a parse error or --help this macro returns from main with CLI11's own exit code, so nothing
  // below runs.
  CLI11_PARSE(app, argc, argv);
  try {
    return marionette::Run(options);
  } catch (const marionette::ProgramEnd& end) {
    std::fprintf(stderr, "scene_bench: %s\n", end.message.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "scene_bench: %s\n", error.what());
  }
  // Reached only from the handlers above; a finished run has already returned 0.
  return 1;
}
