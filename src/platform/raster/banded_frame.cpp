/*
 * Records clears and primitives into fixed arrays and lists their indices per band, then has a
 * worker pool replay the lists. Use must come first, since it sets up the lists Add writes to, and
 * BeginDraw before its Triangle and Line calls, which refer to the latest draw. A full array makes
 * what is kept be drawn and the recording start over. During the replay the threads share the
 * records read-only and use atomic counters to hand out the bands.
 */
#include "platform/raster/banded_frame.h"

#include <algorithm>

namespace platform::raster {

BandedFrame::BandedFrame(int threads)
    : pool_(SharedWorkerPool(threads)),
      drawers_(static_cast<std::size_t>(threads)),
      own_bands_(static_cast<std::size_t>(threads)),
      draws_(kDrawCapacity),
      clears_(kClearCapacity),
      triangles_(kTriangleCapacity),
      lines_(kLineCapacity) {}

bool BandedFrame::SameTarget(const Target& a, const Target& b) {
  return a.pixels == b.pixels && a.pitch == b.pitch && a.width == b.width && a.height == b.height &&
         a.depth == b.depth && a.depth_pitch == b.depth_pitch;
}

void BandedFrame::Use(const Target& target) {
  // An unchanged target must return here, or each call would finish the frame early.
  if (SameTarget(target, target_)) return;
  Finish();
  target_ = target;
  const int bands = (target.height + kBandRows - 1) / kBandRows;
  // The lists only grow; a smaller target uses the first band_count_ of them. Nothing is lost with
  // the old ones, as Finish has just emptied them.
  if (bands > static_cast<int>(list_sizes_.size())) {
    lists_.reset(new std::uint32_t[static_cast<std::size_t>(bands) * kListCapacity]);
    list_sizes_.assign(static_cast<std::size_t>(bands), 0);
  }
  band_count_ = bands;
}

void BandedFrame::Clear(const ClearArea& area) {
  if (clear_count_ == kClearCapacity) Finish();
  clears_[static_cast<std::size_t>(clear_count_)] = area;
  Add(kClear | static_cast<std::uint32_t>(clear_count_++), {area.y0, area.y1});
}

void BandedFrame::BeginDraw(const SpanContext& context, const Scissor& scissor) {
  if (draw_count_ == kDrawCapacity) Finish();
  draws_[static_cast<std::size_t>(draw_count_++)] = {context, scissor};
}

void BandedFrame::Triangle(const PixelFunctions& functions, std::uint32_t colour, const SnappedVertex& a,
                           const SnappedVertex& b, const SnappedVertex& c) {
  const Rows rows = TriangleRows(a.snapped, b.snapped, c.snapped, draws_[std::size_t(draw_count_ - 1)].scissor);
  if (rows.first >= rows.end) return;  // FillTriangle draws nothing either
  if (triangle_count_ == kTriangleCapacity) FinishKeepingDraw();
  // The draw's index is read after the capacity check, because FinishKeepingDraw renumbers the
  // draw to 0.
  triangles_[static_cast<std::size_t>(triangle_count_)] = {a, b, c, functions, colour,
                                                           static_cast<std::uint32_t>(draw_count_ - 1)};
  Add(kTriangle | static_cast<std::uint32_t>(triangle_count_++), rows);
}

void BandedFrame::Line(PointFunction points, const ScreenLine& line) {
  const Rows rows = LineRows(line, draws_[std::size_t(draw_count_ - 1)].scissor);
  if (rows.first >= rows.end) return;
  if (line_count_ == kLineCapacity) FinishKeepingDraw();
  lines_[static_cast<std::size_t>(line_count_)] = {line, points, static_cast<std::uint32_t>(draw_count_ - 1)};
  Add(kLine | static_cast<std::uint32_t>(line_count_++), rows);
}

void BandedFrame::Add(std::uint32_t entry, Rows rows) {
  if (rows.first >= rows.end) return;
  // The end row is exclusive, hence the - 1: were bands 16 rows high, rows 8 to 31 would go to
  // bands 0 and 1, not 2.
  const int last = (rows.end - 1) / kBandRows;
  for (int band = rows.first / kBandRows; band <= last; ++band) {
    // The size cannot pass kListCapacity: the record arrays are finished when full, and Forget
    // empties the lists together with them.
    int& size = list_sizes_[static_cast<std::size_t>(band)];
    lists_[static_cast<std::size_t>(band) * kListCapacity + static_cast<std::size_t>(size++)] = entry;
  }
  pending_ = true;
}

void BandedFrame::FinishKeepingDraw() {
  // Finish resets the counts, so the draw is entered again as number 0 for the primitives still to
  // come.
  const DrawRecord draw = draws_[static_cast<std::size_t>(draw_count_ - 1)];
  Finish();
  draws_[0] = draw;
  draw_count_ = 1;
}

void BandedFrame::Finish() {
  if (pending_) {
    // Band b is thread b mod n's, frame after frame, so that each thread
    // finds its rows in its own cache; a thread done with its own takes
    // those that other threads (kept from running, say) have not begun.
    const int threads = pool_->Threads();
    for (OwnBands& own : own_bands_) own.taken.store(0, std::memory_order_relaxed);
    auto job = [this, threads](int thread) {
      PrimitiveDrawer& drawer = drawers_[static_cast<std::size_t>(thread)].drawer;
      for (int i = 0; i < threads; ++i) {
        const int owner = (thread + i) % threads;
        std::atomic<int>& taken = own_bands_[static_cast<std::size_t>(owner)].taken;
        // With 3 threads and 8 bands, thread 1 owns bands 1, 4 and 7: the counter yields 0, 1 and
        // 2, then 3, which means band 10 and ends the loop. Each count goes to one thread, so no
        // band is drawn twice when others help.
        for (int band = owner + threads * taken.fetch_add(1, std::memory_order_relaxed); band < band_count_;
             band = owner + threads * taken.fetch_add(1, std::memory_order_relaxed)) {
          DrawBand(band, drawer);
        }
      }
    };
    try {
      pool_->Run(job);
    } catch (...) {
      // Dropped on failure too, so that the next Finish does not draw the same records again.
      Forget();
      throw;
    }
  }
  Forget();
}

void BandedFrame::Forget() {
  std::fill_n(list_sizes_.begin(), band_count_, 0);
  draw_count_ = clear_count_ = triangle_count_ = line_count_ = 0;
  pending_ = false;
}

void BandedFrame::DrawBand(int band, PrimitiveDrawer& drawer) const {
  const int first_row = band * kBandRows, end_row = std::min(first_row + kBandRows, target_.height);
  const std::uint32_t* const list = &lists_[static_cast<std::size_t>(band) * kListCapacity];
  const int size = list_sizes_[static_cast<std::size_t>(band)];
  std::uint32_t draw = ~0u;  // the draw under way in this band, if any
  // Draws are begun only when a primitive of theirs turns up, so a band skips the draws that do
  // not touch it. ~0u cannot be a real index, as those stay below kDrawCapacity.
  const auto enter = [&](std::uint32_t next) {
    if (next == draw) return;
    if (draw != ~0u) drawer.EndDraw();
    draw = next;
    if (draw == ~0u) return;
    const DrawRecord& record = draws_[draw];
    const Scissor& s = record.scissor;
    drawer.BeginDraw(record.context, {s.x0, std::max(s.y0, first_row), s.x1, std::min(s.y1, end_row)});
  };
  for (int i = 0; i < size; ++i) {
    const std::uint32_t index = list[i] & ~kKindBits;
    switch (list[i] & kKindBits) {
      case kClear:
        // The draw under way is ended first, which keeps the clear after it as recorded.
        enter(~0u);
        ClearRows(target_, clears_[index], first_row, end_row);
        break;
      case kTriangle: {
        const TriangleRecord& t = triangles_[index];
        enter(t.draw);
        drawer.Triangle(t.functions, t.colour, t.a, t.b, t.c);
        break;
      }
      default: {
        const LineRecord& l = lines_[index];
        enter(l.draw);
        drawer.Line(l.points, l.line);
        break;
      }
    }
  }
  enter(~0u);
}

}  // namespace platform::raster
