#pragma once
// The display and device set-up, run once at start-up in this order:
// InitDisplay, InitDirect3D, CreateZBuffer, InitDevice, InitRenderStates.
#include <memory>
#include <string>

#include "graphics/display_objects.h"
#include "platform/dx7/display.h"
#include "platform/dx7/records.h"

class Direct3DEnumDevices;

namespace marionette {

// The display mode: 640 x 480 pixels of 16 bits.
inline constexpr std::int32_t kDisplayWidth = 640, kDisplayHeight = 480, kDisplayBits = 16;

// The size of the display's pictures and depth buffer: the demo's mode, or
// the viewer's window.
struct DisplaySize {
  std::int32_t width = kDisplayWidth, height = kDisplayHeight;
};

extern std::shared_ptr<Direct3DEnumDevices> DeviceEnum;  // kept, never used again
extern std::string DeviceGuid;                           // the chosen device: the list's last
extern D3DVIEWPORT7 Viewport;                            // (0, 0, width, height, 0, 1) after InitDevice
extern D3DMATRIX MatProj;                                // the projection

// No device list, no chosen device, an all-zero viewport and projection: the
// state before InitDirect3D.
void ResetDeviceSetup();

// DDraw bound to the window in exclusive full-screen mode, 640 x 480 x 16
// (or `size`), Primary and its BackBuffer. No handler: an error goes to the caller.
void InitDisplay(HWND window, DisplaySize size = {});
// The display mode of `size` and a new Primary with its BackBuffer. No handler.
void CreateDisplaySurfaces(DisplaySize size);
// D3D, DeviceEnum, DeviceGuid; any failure ends the program through ShutDown.
void InitDirect3D();
// A 16-bit depth buffer of `size` attached to BackBuffer. No handler.
void CreateZBuffer(DisplaySize size = {});
// Device on BackBuffer and Viewport (the whole of `size`); any failure ends
// the program through ShutDown.
void InitDevice(DisplaySize size = {});
// MatProj and the render and texture-stage states that stay for the run. No handler.
void InitRenderStates();

}  // namespace marionette
