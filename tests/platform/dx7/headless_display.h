/*
 * Runs the DirectX start-up sequence in a constructor, where each step needs the one before: the
 * root object gives the DirectDraw object, which takes exclusive mode, sets the display mode, and
 * then creates the surfaces and the device. The results stay public, so a test can draw through
 * the device and read the surfaces' pixels directly. The camera and texture helpers build on the
 * finished set-up and are called by tests that need them.
 */
#pragma once
// A flipping chain (640 x 480 unless told) with a depth buffer and a device
// on its back buffer, set up without a window unless a presenter is given.
#include <memory>

#include "platform/dx7/constants.h"
#include "platform/dx7/device.h"
#include "platform/dx7/direct3d7.h"
#include "platform/dx7/directdraw7.h"
#include "platform/dx7/directx7.h"
#include "platform/dx7/surface.h"

namespace platform::testing {

struct HeadlessDisplay {
  DirectX7 dx;
  std::shared_ptr<DirectDraw7> ddraw;
  std::shared_ptr<DirectDrawSurface7> primary, back, depth;
  std::shared_ptr<Direct3DDevice7> device;

  explicit HeadlessDisplay(HWND window = nullptr, int width = 640, int height = 480) {
    ddraw = dx.DirectDrawCreate("");
    // Has to come before SetDisplayMode, which raises an error without exclusive mode; the mode in
    // turn has to be set before the primary surface is created.
    ddraw->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    ddraw->SetDisplayMode(width, height, 16, 0, 0);
    DDSURFACEDESC2 chain;
    chain.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    chain.dwBackBufferCount = 1;
    chain.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    primary = ddraw->CreateSurface(chain);
    back = primary->GetAttachedSurface({DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE, 0, 0, 0});
    DDSURFACEDESC2 z;
    z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    z.dwWidth = std::uint32_t(width);
    z.dwHeight = std::uint32_t(height);
    z.ddpfPixelFormat = Depth16Format();
    z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
    depth = ddraw->CreateSurface(z);
    // The depth buffer is attached before the device is created on the back buffer, the order
    // Direct3D 7 expects.
    back->AddAttachedSurface(depth);
    device = ddraw->GetDirect3D()->CreateDevice("IID_IDirect3DRGBDevice", back);
  }

  // The program's projection and camera (eye (100, 20, 100) looking at the
  // character at the origin), lighting off.
  void UseProgramCamera() {
    D3DMATRIX projection, view;
    dx.ProjectionMatrix(projection, 1, 2000, 1.5707964f);
    // Eye and target are both at height 20, so the view is level and the horizon falls on the
    // middle row.
    dx.ViewMatrix(view, {100, 20, 100}, {1, 20, 0}, {0, 1, 0}, 0);
    device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, projection);
    device->SetTransform(D3DTRANSFORMSTATE_VIEW, view);
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
  }

  std::shared_ptr<DirectDrawSurface7> Texture(int width, int height,
                                              const DDPIXELFORMAT& format = Rgb565Format()) {
    DDSURFACEDESC2 d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = std::uint32_t(width);
    d.dwHeight = std::uint32_t(height);
    d.ddpfPixelFormat = format;
    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
    return ddraw->CreateSurface(d);
  }
};

}  // namespace platform::testing
