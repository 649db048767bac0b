#pragma once
// The Direct3D object: the driver's devices, their depth formats, and the
// device made on a render target.
#include <memory>
#include <string>

#include "platform/dx7/display_driver.h"

class Direct3DEnumDevices;
class Direct3DEnumPixelFormats;
class Direct3DDevice7;
class DirectDrawSurface7;

class Direct3D7 {
 public:
  explicit Direct3D7(platform::DisplayDriver driver) : driver_(std::move(driver)) {}

  std::shared_ptr<Direct3DEnumDevices> GetDevicesEnum() const;
  std::shared_ptr<Direct3DEnumPixelFormats> GetEnumZBufferFormats(const std::string& guid) const;
  // Every device of the list is the software rasterizer; the target is an
  // RGB565 surface with DDSCAPS_3DDEVICE, its depth buffer attached or not.
  std::shared_ptr<Direct3DDevice7> CreateDevice(const std::string& guid,
                                                const std::shared_ptr<DirectDrawSurface7>& target) const;

 private:
  void RequireDevice(const std::string& guid, const char* operation) const;
  platform::DisplayDriver driver_;
};
