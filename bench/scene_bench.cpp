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

// The viewer's size, at which the whole viewer frame is timed too.
constexpr DisplaySize kViewerSize{1920, 1080};

SceneMedians MeasureMarionette(const SceneFrame& scene, SampleCounts counts) {
  // Entry i belongs to kSceneWorkloads[i]; PrintTable pairs figures with labels by that index
  // alone.
  SceneMedians medians{};
  for (std::size_t i = 0; i < kSceneWorkloads.size(); ++i) {
    medians[i] = MedianFrameMilliseconds([&] { DrawWithDevice(scene, kSceneWorkloads[i]); }, counts);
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

// One size's figures: the scene through both renderers, at the viewer's
// size also the viewer's whole frame.
struct SizeFigures {
  SceneMedians ours{};
  std::optional<LlvmpipeFigures> llvmpipe;
  std::optional<double> viewer_frame;
};

// Leaves viewer_frame empty. Run fills it for the viewer's size only, and PrintTable drops that
// row and its footnote when it is empty.
SizeFigures Measure(const SceneFrame& scene, const Options& options) {
  SizeFigures figures;
  figures.llvmpipe = MeasureLlvmpipe(scene, options.counts, options.picture_folder);
  figures.ours = MeasureMarionette(scene, options.counts);
  // Drawn after the medians are taken, so encoding and writing the PNG files adds nothing to
  // marionette's times.
  if (!options.picture_folder.empty()) WriteMarionettePictures(scene, options.picture_folder);
  return figures;
}

// `compared` picks the llvmpipe workload to set beside `ours`. It is separate from the label
// because the viewer frame has no llvmpipe run of its own and is compared with workload 1, render
// mode 0.
void PrintRow(const char* label, double ours, const std::optional<LlvmpipeFigures>& llvmpipe,
              std::size_t compared) {
  std::printf("%-14s %11.3f", label, ours);
  if (llvmpipe) {
    const double one = llvmpipe->calling_thread[compared], all = llvmpipe->all_threads[compared];
    // A ratio above 1 means marionette is faster: 2 ms here against 5 ms for llvmpipe prints 2.50.
    std::printf(" %14.3f %15.3f %15.2f %15.2f", one, all, one / ours, all / ours);
  }
  std::printf("\n");
}

void PrintTable(const Options& options, const SceneFrame& scene, const SizeFigures& figures) {
  std::printf("frame %d of the scene, %d x %d RGB565, 16-bit depth; median of %d frames, ms\n",
              options.frame, scene.width, scene.height, options.counts.timed);
  // The column widths repeat those in PrintRow (14 and 11, then 14, 15, 15 and 15), so a change to
  // one must be made to the other.
  std::printf("%-14s %11s", "", "marionette");
  if (figures.llvmpipe) {
    std::printf(" %14s %15s %15s %15s", "llvmpipe 1 thr", "llvmpipe all", "1 thr / ours",
                "all / ours");
  }
  std::printf("\n");
  for (std::size_t i = 0; i < kSceneWorkloads.size(); ++i) {
    PrintRow(kSceneWorkloads[i].label, figures.ours[i], figures.llvmpipe, i);
  }
  // llvmpipe draws the scene of mode 0 (with the title) and presents nothing.
  if (figures.viewer_frame) PrintRow("viewer frame", *figures.viewer_frame, figures.llvmpipe, 1);
  if (figures.llvmpipe) {
    std::printf("llvmpipe all: its default threads (one per processor, %ld online); "
                "ratios: llvmpipe's time / marionette's\n",
                sysconf(_SC_NPROCESSORS_ONLN));
  }
  if (figures.viewer_frame) {
    std::printf("viewer frame: marionette-tool view's whole frame in solid mode, the figure two thirds\n"
                "of the height: clear, ground, character, overlay, presentation on to an XRGB8888\n"
                "window surface; compared with llvmpipe's render mode 0\n");
  }
  std::printf("\n");
}

// The order matters. The demo size is measured while the display still has it, since AtViewerSize
// makes the display and device anew.
int Run(const Options& options) {
  const SceneFrame scene = PrepareScene(MARIONETTE_BIN_DIR, options.frame);
  const SizeFigures demo = Measure(scene, options);
  const SceneFrame wide = AtViewerSize(scene, kViewerSize);
  SizeFigures viewer = Measure(wide, options);
  // Last: the viewer loads the character anew, which the scenes point into.
  viewer.viewer_frame = MedianViewerFrameMilliseconds(MARIONETTE_BIN_DIR, kViewerSize, options.counts);
  // Printing waits until everything is measured, so an exception on the way leaves no partial
  // table. By now the viewer has reloaded the character, so only the scenes' sizes are read here,
  // not the vertex pointers in their parts.
  PrintTable(options, scene, demo);
  PrintTable(options, wide, viewer);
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
