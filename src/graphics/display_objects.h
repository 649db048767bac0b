#pragma once
// The program's DirectX objects, made by the display and device set-up and
// released by ShutDown in a fixed order.
#include <memory>

#include "graphics/dx_root.h"

class DirectDraw7;
class DirectDrawSurface7;
class Direct3D7;
class Direct3DDevice7;

namespace marionette {

extern std::shared_ptr<DirectDraw7> DDraw;
extern std::shared_ptr<DirectDrawSurface7> Primary;
extern std::shared_ptr<DirectDrawSurface7> BackBuffer;
extern std::shared_ptr<Direct3D7> D3D;
extern std::shared_ptr<Direct3DDevice7> Device;

// Releases Primary, BackBuffer, DDraw, Device, D3D and Dx, in this order.
void ReleaseDisplayObjects();

}  // namespace marionette
