#include "graphics/display_objects.h"

namespace marionette {

std::shared_ptr<DirectDraw7> DDraw;
std::shared_ptr<DirectDrawSurface7> Primary;
std::shared_ptr<DirectDrawSurface7> BackBuffer;
std::shared_ptr<Direct3D7> D3D;
std::shared_ptr<Direct3DDevice7> Device;

}  // namespace marionette
