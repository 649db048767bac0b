/*
 * Decides for each call whether it is drawn at once or recorded for the worker threads. Finish
 * must come before the pixels are read; until then a kept draw holds only a view of its texture,
 * whose texels must stay as they are.
 */
#include "platform/raster/frame_drawer.h"

namespace platform::raster {

FrameDrawer::FrameDrawer(ThreadChoice choice) : choice_(choice) {}

BandedFrame* FrameDrawer::BandsFor(const Target& target) {
  const bool threaded = choice_.threads > 1 &&
                        std::int64_t{target.width} * target.height >= choice_.threaded_pixels;
  if (!threaded) {
    // What was kept was handed over earlier, so it goes before anything drawn at once.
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
    // The area's own rows are passed as the limits, so nothing is cut off.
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
