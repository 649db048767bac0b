/*
 * Creates the root lazily, and anew when asked after a release.
 */
#include "graphics/dx_root.h"

namespace marionette {

std::shared_ptr<DirectX7> Dx;

DirectX7& DxRoot() {
  if (!Dx) Dx = std::make_shared<DirectX7>();
  return *Dx;
}

}  // namespace marionette
