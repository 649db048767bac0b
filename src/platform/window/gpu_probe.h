#pragma once
// Whether SDL's default renderer draws on a GPU, asked of a short-lived child
// process. Finding out takes a renderer, and one on Mesa's CPU rasteriser stays
// loaded in the process that made it (about 60 MB of libraries and a thread per
// core) even though the window then draws on its own surface instead.
#include <sys/types.h>

namespace platform {

class GpuProbe {
 public:
  // Starts the child, unless the machine has no GPU device at all. Must run
  // before this process initialises SDL's video: the child opens a display
  // connection of its own and must not share ours.
  GpuProbe();
  // Ends and reaps a child whose answer was never asked for.
  ~GpuProbe();
  GpuProbe(const GpuProbe&) = delete;
  GpuProbe& operator=(const GpuProbe&) = delete;

  // Waits for the child's answer: false when the renderer draws on the CPU,
  // when no renderer could be made, and when the child failed in any way.
  bool DrawsOnGpu();

 private:
  pid_t child_;  // 0 once its answer is in
  bool draws_on_gpu_ = false;
};

}  // namespace platform
