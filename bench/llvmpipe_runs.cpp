/*
 * Times the scene's workloads under two llvmpipe thread settings, one after the other, each in a
 * forked child that sends its medians back through a pipe. The child settles LP_NUM_THREADS before
 * it makes the context, then measures and leaves with _exit; the parent reads the figures before
 * it reaps the child. A run counts only if all its figures arrive and the child exits with 0;
 * otherwise the parent throws.
 */
#include "llvmpipe_runs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/errors.h"
#include "llvmpipe_scene.h"
#include "scene_pictures.h"

namespace marionette {
namespace {

enum class Threads { CallingThread, LlvmpipeDefault };

SceneMedians MeasureInThisProcess(const SceneFrame& scene, SampleCounts counts,
                                  const std::string& picture_folder) {
  LlvmpipeScene llvmpipe(scene);
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("OSMesa: %s, LP_NUM_THREADS %s\n", llvmpipe.Renderer().c_str(),
              threads == nullptr ? "not set" : threads);
  std::fflush(stdout);  // the process ends with _exit, which writes out nothing
  SceneMedians medians{};
  for (std::size_t i = 0; i < kSceneWorkloads.size(); ++i) {
    medians[i] = MedianFrameTimes([&] { llvmpipe.Draw(kSceneWorkloads[i]); }, counts).wall;
  }
  if (!picture_folder.empty()) {
    for (const SceneWorkload& workload : kSceneWorkloads) {
      if (!workload.draws_scene) continue;
      // The picture still holds the last workload drawn, so each one is drawn again before it is
      // written.
      llvmpipe.Draw(workload);
      WriteScenePicture(picture_folder, "llvmpipe-" + SceneSizeName(scene), workload, llvmpipe.Picture());
    }
  }
  return medians;
}

[[noreturn]] void RunChild(Threads threads, const SceneFrame& scene, SampleCounts counts,
                           const std::string& picture_folder, int result_pipe) {
  try {
    if (threads == Threads::CallingThread) {
      setenv("LP_NUM_THREADS", "0", 1);
    } else {
      // A value inherited from the environment would otherwise take the place of llvmpipe's
      // default.
      unsetenv("LP_NUM_THREADS");
    }
    const SceneMedians medians = MeasureInThisProcess(scene, counts, picture_folder);
    // Both processes run the same program, so the figures can travel as raw bytes.
    const bool sent = write(result_pipe, medians.data(), sizeof medians) == sizeof medians;
    _exit(sent ? 0 : 1);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "scene_bench: llvmpipe: %s\n", error.what());
    _exit(1);
  }
}

void ReadAll(int descriptor, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    // A pipe may hand over fewer bytes than asked for, so the position and the rest move on by
    // what came: of 40 bytes, a read of 16 leaves 24.
    const ssize_t got = read(descriptor, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw core::PlatformError("llvmpipe run", "the measuring process sent no figures");
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
}

SceneMedians MeasureInChild(Threads threads, const SceneFrame& scene, SampleCounts counts,
                            const std::string& picture_folder) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw core::PlatformError("pipe", std::strerror(errno));
  std::fflush(nullptr);  // the child must not write out the parent's buffered output again
  const pid_t child = fork();
  if (child < 0) throw core::PlatformError("fork", std::strerror(errno));
  if (child == 0) {
    close(pipe_ends[0]);
    RunChild(threads, scene, counts, picture_folder, pipe_ends[1]);
  }
  // While the parent held this write end open, read would never report end of file, and a child
  // that failed early would leave ReadAll waiting.
  close(pipe_ends[1]);
  SceneMedians medians{};
  try {
    ReadAll(pipe_ends[0], medians.data(), sizeof medians);
  } catch (...) {
    close(pipe_ends[0]);
    waitpid(child, nullptr, 0);
    throw;
  }
  close(pipe_ends[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw core::PlatformError("llvmpipe run", "the measuring process failed");
  }
  return medians;
}

}  // namespace

std::optional<LlvmpipeFigures> MeasureLlvmpipe(const SceneFrame& scene, SampleCounts counts,
                                               const std::string& picture_folder) {
  LlvmpipeFigures figures;
  figures.calling_thread = MeasureInChild(Threads::CallingThread, scene, counts, picture_folder);
  // Only the first run gets the picture folder, as both would write the same file names.
  figures.all_threads = MeasureInChild(Threads::LlvmpipeDefault, scene, counts, "");
  return figures;
}

}  // namespace marionette
