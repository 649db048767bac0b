/*
 * Keeps surfaces marked and alive while the drawer still owes drawing on them, then lets them all
 * go together.
 */
#include "platform/dx7/pending_surfaces.h"

void PendingSurfaces::Add(const std::shared_ptr<DirectDrawSurface7>& surface) {
  if (!surface || surface->GetPendingDrawing() == this) return;
  if (count_ == kCapacity) Finish();  // which leaves nothing pending for this surface
  if (!drawer_.Pending()) return;
  surface->SetPendingDrawing(this);
  surfaces_[static_cast<std::size_t>(count_++)] = surface;
}

void PendingSurfaces::Finish() {
  drawer_.Finish();
  for (int i = 0; i < count_; ++i) {
    // Unmarked before the reference goes, since dropping it may destroy the surface.
    surfaces_[static_cast<std::size_t>(i)]->SetPendingDrawing(nullptr);
    surfaces_[static_cast<std::size_t>(i)].reset();
  }
  count_ = 0;
}
