#pragma once
// The scene through OSMesa's llvmpipe, when the benchmark is built with it.
#include <optional>
#include <string>

#include "frame_samples.h"
#include "scene_frame.h"
#include "scene_workloads.h"

namespace marionette {

struct LlvmpipeFigures {
  SceneMedians calling_thread;  // LP_NUM_THREADS=0: everything in the thread that draws
  SceneMedians all_threads;     // llvmpipe's default, one rasterizer thread per processor
};

// Each setting runs in a child process of its own, because llvmpipe reads
// its thread count once per process, when the first context is made. With a
// picture folder, the calling-thread run also writes its picture of each
// render mode there, named with its size. Nothing (after saying so on
// stdout) when the benchmark was built without OSMesa.
std::optional<LlvmpipeFigures> MeasureLlvmpipe(const SceneFrame& scene, SampleCounts counts,
                                               const std::string& picture_folder);

}  // namespace marionette
