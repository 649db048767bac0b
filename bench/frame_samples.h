#pragma once
// Times one frame after another and gives the medians, in milliseconds, of
// the time each took and of the processor time this process spent on it,
// summed over all its threads.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace marionette {

struct SampleCounts {
  int warm_up;
  int timed;
};

struct FrameTimes {
  double wall = 0;  // ms
  double cpu = 0;   // ms, all threads
};

inline double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// `draw_frame` must return only once its frame is finished.
template <class DrawFrame>
FrameTimes MedianFrameTimes(DrawFrame draw_frame, SampleCounts counts) {
  for (int frame = 0; frame < counts.warm_up; ++frame) draw_frame();
  std::vector<double> walls(static_cast<std::size_t>(counts.timed)), cpus(walls.size());
  for (std::size_t i = 0; i < walls.size(); ++i) {
    const double cpu_start = ProcessCpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    draw_frame();
    walls[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cpus[i] = ProcessCpuMilliseconds() - cpu_start;
  }
  const auto median = [](std::vector<double>& samples) {
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
  };
  return {median(walls), median(cpus)};
}

}  // namespace marionette
