#pragma once
// What a display driver offers: its Direct3D devices and their depth and
// texture formats. Ours is one software device; tests may describe others.
#include <string>
#include <vector>

#include "platform/dx7/records.h"

namespace platform {

struct DeviceEntry {
  std::string guid;         // the GUID string the program passes back
  std::string description;
};

struct DisplayDriver {
  std::vector<DeviceEntry> devices;
  std::vector<DDPIXELFORMAT> depth_formats;
  std::vector<DDPIXELFORMAT> texture_formats;
};

// The software rasterizer "IID_IDirect3DRGBDevice"; one depth format (16
// bits); texture formats RGB565, then ARGB4444.
DisplayDriver DefaultDisplayDriver();

// Formats as the device lists them.
DDPIXELFORMAT Rgb565Format();
DDPIXELFORMAT Argb4444Format();
DDPIXELFORMAT Depth16Format();

}  // namespace platform
