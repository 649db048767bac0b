/*
 * Builds the display chain, chooses a 3D device, gives the back buffer a depth buffer and sets the
 * states used for drawing. The steps pass their results on through shared globals (DDraw, D3D,
 * DeviceGuid, BackBuffer, Device), so each depends on what earlier ones left there. Need turns a
 * reference that is still empty into a PlatformError naming the operation.
 */
#include "graphics/device_setup.h"

#include "core/errors.h"
#include "graphics/dx_root.h"
#include "graphics/need.h"
#include "platform/dx7/constants.h"
#include "platform/dx7/device.h"
#include "platform/dx7/direct3d7.h"
#include "platform/dx7/directdraw7.h"
#include "platform/dx7/enumerations.h"
#include "platform/dx7/surface.h"
#include "shell/shutdown.h"

namespace marionette {

std::shared_ptr<Direct3DEnumDevices> DeviceEnum;
std::string DeviceGuid;
D3DVIEWPORT7 Viewport;
D3DMATRIX MatProj;

void ResetDeviceSetup() {
  DeviceEnum.reset();
  DeviceGuid.clear();
  Viewport = D3DVIEWPORT7{};
  MatProj = D3DMATRIX{};
}

namespace {

constexpr std::uint32_t kDepthFormatFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;

}  // namespace

void InitDisplay(HWND window, DisplaySize size) {
  DDraw = DxRoot().DirectDrawCreate("");
  // Taken before the surfaces are made, because DirectDraw wants the exclusive level in place for
  // a full-screen mode change and a flipping primary.
  DDraw->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE);
  CreateDisplaySurfaces(size);
}

void CreateDisplaySurfaces(DisplaySize size) {
  // The mode comes first: the description below gives no size, since a primary surface takes its
  // size and pixel format from the display mode.
  Need(DDraw, "SetDisplayMode").SetDisplayMode(size.width, size.height, kDisplayBits, 0, 0);
  DDSURFACEDESC2 chain;
  chain.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  chain.dwBackBufferCount = 1;
  chain.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
  Primary = DDraw->CreateSurface(chain);
  // The back buffer is not created separately: it came into being with the chain and is only
  // looked up here.
  BackBuffer = Primary->GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE, 0, 0, 0});
}

void InitDirect3D() {
  try {
    D3D = Need(DDraw, "GetDirect3D").GetDirect3D();
    DeviceEnum = D3D->GetDevicesEnum();
    // Items are numbered from 1, so the count is itself the index of the last device.
    DeviceGuid = DeviceEnum->GetGuid(DeviceEnum->GetCount());
  } catch (const std::exception& error) {
    ShutDown(error);
  }
}

void CreateZBuffer(DisplaySize size) {
  const std::shared_ptr<Direct3DEnumPixelFormats> formats =
      Need(D3D, "GetEnumZBufferFormats").GetEnumZBufferFormats(DeviceGuid);
  // The first 16-bit depth format; failing that, the one read last.
  DDPIXELFORMAT format;
  const std::int32_t count = formats->GetCount();
  // With depths of 24, 16 and 32 bits the loop stops at i = 2; with 24 and 32 it runs out and
  // `format` keeps the 32-bit entry. An empty list leaves the default format.
  for (std::int32_t i = 1; i <= count; ++i) {
    formats->GetItem(i, format);
    if (format.dwZBufferBitDepth == 16 && (format.dwFlags & DDPF_ZBUFFER) != 0) break;
  }
  DDSURFACEDESC2 desc;
  desc.dwFlags = kDepthFormatFlags;
  desc.dwWidth = static_cast<std::uint32_t>(size.width);
  desc.dwHeight = static_cast<std::uint32_t>(size.height);
  desc.ddpfPixelFormat = format;
  desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
  const std::shared_ptr<DirectDrawSurface7> depth = Need(DDraw, "CreateSurface").CreateSurface(desc);
  // Done before InitDevice, because Direct3D 7 finds the depth buffer through the render target
  // when the device is created.
  Need(BackBuffer, "AddAttachedSurface").AddAttachedSurface(depth);
}

void InitDevice(DisplaySize size) {
  try {
    Device = Need(D3D, "CreateDevice").CreateDevice(DeviceGuid, BackBuffer);
    // Only the record is filled here; this function does not set it on Device.
    Viewport = D3DVIEWPORT7{0, 0, static_cast<std::uint32_t>(size.width),
                            static_cast<std::uint32_t>(size.height), 0.0f, 1.0f};
  } catch (const std::exception& error) {
    ShutDown(error);
  }
}

void InitRenderStates() {
  DirectX7& dx = DxRoot();
  dx.IdentityMatrix(MatProj);
  const auto field_of_view = static_cast<float>(3.141592653 / 2);  // a quarter turn
  // Near plane 1, far plane 2000. Half of the quarter turn is 45 degrees, whose tangent is 1, so
  // at distance d the view reaches d to either side of its axis.
  dx.ProjectionMatrix(MatProj, 1.0f, 2000.0f, field_of_view);
  Direct3DDevice7& device = Need(Device, "SetTransform");
  device.SetTransform(D3DTRANSFORMSTATE_PROJECTION, MatProj);
  // With lighting off, Direct3D uses the vertices' own colours instead of computing them from
  // lights and materials.
  device.SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
  device.SetRenderState(D3DRENDERSTATE_AMBIENT, dx.CreateColorRGBA(1, 1, 1, 1));
  device.SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
  device.SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
  device.SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
  device.SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
}

}  // namespace marionette
