/*
 * Holds the shared DirectX references, empty until the set-up fills them.
 */
#include "graphics/display_objects.h"

namespace marionette {

std::shared_ptr<DirectDraw7> DDraw;
std::shared_ptr<DirectDrawSurface7> Primary;
std::shared_ptr<DirectDrawSurface7> BackBuffer;
std::shared_ptr<Direct3D7> D3D;
std::shared_ptr<Direct3DDevice7> Device;

// Resetting an empty reference does nothing, so a half-finished set-up can be released too.
void ReleaseDisplayObjects() {
  Primary.reset();
  BackBuffer.reset();
  DDraw.reset();
  Device.reset();
  D3D.reset();
  Dx.reset();
}

}  // namespace marionette
