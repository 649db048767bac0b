#pragma once
// Times one frame after another and gives the median, in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace marionette {

struct SampleCounts {
  int warm_up;
  int timed;
};

// `draw_frame` must return only once its frame is finished.
template <class DrawFrame>
double MedianFrameMilliseconds(DrawFrame draw_frame, SampleCounts counts) {
  for (int frame = 0; frame < counts.warm_up; ++frame) draw_frame();
  std::vector<double> samples(static_cast<std::size_t>(counts.timed));
  for (double& sample : samples) {
    const auto start = std::chrono::steady_clock::now();
    draw_frame();
    sample = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

}  // namespace marionette
