#pragma once
// What the device draws with: clears and draw calls, drawn at once in the
// calling thread, or kept and drawn by bands on a pool of threads (see
// banded_frame.h) when a frame is finished. The pictures are the same either
// way, pixel for pixel.
#include <cstdint>
#include <memory>

#include "platform/raster/banded_frame.h"
#include "platform/raster/clear.h"
#include "platform/raster/front_end.h"
#include "platform/raster/primitive_drawer.h"
#include "platform/threads/thread_choice.h"

namespace platform::raster {

class FrameDrawer {
 public:
  // Targets of at least choice.threaded_pixels pixels drawn by bands on
  // choice.threads threads, when more than one.
  explicit FrameDrawer(ThreadChoice choice);

  void Clear(const Target& target, const ClearArea& area);
  void Draw(const Target& target, const DrawState& state, Primitive primitive, const void* vertices,
            int vertex_count, const std::uint16_t* indices, int index_count);
  // Whether drawing handed over is not done yet.
  bool Pending() const { return bands_ && bands_->Pending(); }
  // Does what is pending; returns when every pixel handed over is drawn.
  void Finish();

 private:
  // The bands, when `target` is drawn by them (started at the first such
  // target), else null, with what they kept drawn first.
  BandedFrame* BandsFor(const Target& target);

  ThreadChoice choice_;
  FrontEnd front_end_;
  PrimitiveDrawer now_;
  std::unique_ptr<BandedFrame> bands_;
};

}  // namespace platform::raster
