#include "platform/raster/frame_drawer.h"

#include <sched.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"

namespace platform::raster {
namespace {

// A 640 x 480 frame is drawn fastest, and for the least processor time, in
// one thread; from 1280 x 720 on, bands on all threads pay.
constexpr std::int64_t kThreadedPixels = 1280 * 720;

int ProcessorsOfThisProcess() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

}  // namespace

ThreadChoice ThreadsFromEnvironment() {
  const char* value = std::getenv("MARIONETTE_THREADS");
  if (value == nullptr || *value == '\0') {
    return {std::min(ProcessorsOfThisProcess(), kMaxThreads), kThreadedPixels};
  }
  int threads = 0;
  const char* end = value + std::strlen(value);
  const auto [stop, error] = std::from_chars(value, end, threads);
  if (error != std::errc{} || stop != end || threads < 1 || threads > kMaxThreads) {
    throw core::PlatformError("MARIONETTE_THREADS", "\"" + std::string(value) +
                                                        "\" is not a whole number from 1 to " +
                                                        std::to_string(kMaxThreads));
  }
  return {threads, 0};
}

FrameDrawer::FrameDrawer(ThreadChoice choice) : choice_(choice) {}

BandedFrame* FrameDrawer::BandsFor(const Target& target) {
  const bool threaded = choice_.threads > 1 &&
                        std::int64_t{target.width} * target.height >= choice_.threaded_pixels;
  if (!threaded) {
    Finish();
    return nullptr;
  }
  if (!bands_) bands_ = std::make_unique<BandedFrame>(choice_.threads);
  bands_->Use(target);
  return bands_.get();
}

void FrameDrawer::Clear(const Target& target, const ClearArea& area) {
  if (BandedFrame* bands = BandsFor(target)) {
    bands->Clear(area);
  } else {
    ClearRows(target, area, area.y0, area.y1);
  }
}

void FrameDrawer::Draw(const Target& target, const DrawState& state, Primitive primitive,
                       const void* vertices, int vertex_count, const std::uint16_t* indices,
                       int index_count) {
  BandedFrame* bands = BandsFor(target);
  PrimitiveSink& sink = bands ? static_cast<PrimitiveSink&>(*bands) : now_;
  front_end_.Draw(sink, target, state, primitive, vertices, vertex_count, indices, index_count);
}

void FrameDrawer::Finish() {
  if (bands_) bands_->Finish();
}

}  // namespace platform::raster
