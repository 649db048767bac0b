#pragma once
// The surfaces that a device's drawing not done yet reads or writes (its
// target, depth buffer and textures): each is marked with the drawing, so
// that it has the drawing finished before anything else touches its pixels,
// and kept alive until the drawing is done.
#include <array>
#include <memory>

#include "platform/dx7/surface.h"
#include "platform/raster/frame_drawer.h"

class PendingSurfaces final : public PendingDrawing {
 public:
  explicit PendingSurfaces(platform::raster::FrameDrawer& drawer) : drawer_(drawer) {}
  ~PendingSurfaces() { Finish(); }
  PendingSurfaces(const PendingSurfaces&) = delete;
  PendingSurfaces& operator=(const PendingSurfaces&) = delete;

  // After a call the drawer kept for later: `surface` (none when null) is in it.
  void Add(const std::shared_ptr<DirectDrawSurface7>& surface);
  // Has the drawer finish, then unmarks and lets go of every surface.
  void Finish() override;

 private:
  static constexpr int kCapacity = 64;
  platform::raster::FrameDrawer& drawer_;
  std::array<std::shared_ptr<DirectDrawSurface7>, kCapacity> surfaces_;
  int count_ = 0;
};
