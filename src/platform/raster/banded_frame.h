#pragma once
// A frame drawn by bands on several threads. The target's rows are cut into
// bands of kBandRows; clears and set-up primitives are kept in the order they
// come, each listed in every band it may touch. Finish has each band drawn
// wholly by one thread, with the band's list in that order, through a
// PrimitiveDrawer whose scissor is cut to the band.
// A row is never split between bands, so every span starts where, and with
// the values that, one thread would give it: the pictures are the same,
// pixel for pixel, on any number of threads.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/raster/clear.h"
#include "platform/raster/primitive_drawer.h"
#include "platform/threads/worker_pool.h"

namespace platform::raster {

class BandedFrame final : public PrimitiveSink {
 public:
  // Takes the shared pool of `threads` threads; all memory but the bands'
  // lists is taken here, those when the target's height first needs them.
  explicit BandedFrame(int threads);

  // What comes next is drawn into `target`; what is kept for another target
  // is drawn first.
  void Use(const Target& target);
  void Clear(const ClearArea& area);
  void BeginDraw(const SpanContext& context, const Scissor& scissor) override;
  void Triangle(const PixelFunctions& functions, std::uint32_t colour, const SnappedVertex& a,
                const SnappedVertex& b, const SnappedVertex& c) override;
  void Line(PointFunction points, const ScreenLine& line) override;
  void EndDraw() override {}

  bool Pending() const { return pending_; }
  // Draws everything kept and forgets it.
  void Finish();

 private:
  struct DrawRecord {
    SpanContext context;
    Scissor scissor;
  };
  struct TriangleRecord {
    SnappedVertex a, b, c;
    PixelFunctions functions;
    std::uint32_t colour;
    std::uint32_t draw;
  };
  struct LineRecord {
    ScreenLine line;
    PointFunction points;
    std::uint32_t draw;
  };
  // A band's list entry: the kind in the top two bits, then the record's index.
  enum Kind : std::uint32_t { kClear = 0, kTriangle = 1u << 30, kLine = 2u << 30 };
  static constexpr std::uint32_t kKindBits = 3u << 30;
  static constexpr int kDrawCapacity = 1024, kClearCapacity = 64;
  static constexpr int kTriangleCapacity = 8192, kLineCapacity = 4096;
  // A band lists each record at most once.
  static constexpr int kListCapacity = kClearCapacity + kTriangleCapacity + kLineCapacity;
  struct alignas(64) BandDrawer {
    PrimitiveDrawer drawer;
  };
  // A thread's own bands, thread, thread + n, ...: how many have been taken.
  struct alignas(64) OwnBands {
    std::atomic<int> taken{0};
  };

  void Add(std::uint32_t entry, Rows rows);
  // Finishes in the middle of a draw, which goes on.
  void FinishKeepingDraw();
  void Forget();
  void DrawBand(int band, PrimitiveDrawer& drawer) const;
  static bool SameTarget(const Target& a, const Target& b);

  std::shared_ptr<WorkerPool> pool_;
  std::vector<BandDrawer> drawers_;  // one per thread
  std::vector<OwnBands> own_bands_;  // one per thread
  std::vector<DrawRecord> draws_;
  std::vector<ClearArea> clears_;
  std::vector<TriangleRecord> triangles_;
  std::vector<LineRecord> lines_;
  int draw_count_ = 0, clear_count_ = 0, triangle_count_ = 0, line_count_ = 0;
  Target target_;
  int band_count_ = 0;
  // Per band kListCapacity entries, left uninitialised: only the pages a
  // frame writes are ever touched.
  std::unique_ptr<std::uint32_t[]> lists_;
  std::vector<int> list_sizes_;
  bool pending_ = false;
};

}  // namespace platform::raster
