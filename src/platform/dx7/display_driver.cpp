/*
 * Builds the pixel format records and joins them into one driver description: a software device, a
 * depth format and two texture formats.
 */
#include "platform/dx7/display_driver.h"

#include "platform/dx7/constants.h"

namespace platform {

DDPIXELFORMAT Rgb565Format() {
  DDPIXELFORMAT f;
  f.dwSize = sizeof f;
  f.dwFlags = DDPF_RGB;
  f.dwRGBBitCount = 16;
  f.dwRBitMask = 0xF800;
  f.dwGBitMask = 0x07E0;
  f.dwBBitMask = 0x001F;
  return f;
}

// Four bits each from alpha at the top down to blue: opaque red is 0xFF00.
DDPIXELFORMAT Argb4444Format() {
  DDPIXELFORMAT f;
  f.dwSize = sizeof f;
  f.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
  f.dwRGBBitCount = 16;
  f.dwRBitMask = 0x0F00;
  f.dwGBitMask = 0x00F0;
  f.dwBBitMask = 0x000F;
  f.dwRGBAlphaBitMask = 0xF000;
  return f;
}

DDPIXELFORMAT Depth16Format() {
  DDPIXELFORMAT f;
  f.dwSize = sizeof f;
  f.dwFlags = DDPF_ZBUFFER;
  // The depth fields share storage with the RGB ones, so readers must test dwFlags first.
  f.dwZBufferBitDepth = 16;
  f.dwZBitMask = 0xFFFF;
  return f;
}

DisplayDriver DefaultDisplayDriver() {
  return {{{"IID_IDirect3DRGBDevice", "marionette software rasterizer"}},
          {Depth16Format()},
          {Rgb565Format(), Argb4444Format()}};
}

}  // namespace platform
