/*
 * Looks devices up by GUID in the driver description it holds and builds enumerations and devices
 * from that description's lists. Calls that take a GUID check it first through RequireDevice.
 */
#include "platform/dx7/direct3d7.h"

#include <algorithm>

#include "core/errors.h"
#include "platform/dx7/device.h"
#include "platform/dx7/enumerations.h"

std::shared_ptr<Direct3DEnumDevices> Direct3D7::GetDevicesEnum() const {
  return std::make_shared<Direct3DEnumDevices>(driver_.devices);
}

// Matches the GUID exactly, case included, and throws under the caller's operation name, so the
// error points at the public call.
void Direct3D7::RequireDevice(const std::string& guid, const char* operation) const {
  const bool listed = std::any_of(driver_.devices.begin(), driver_.devices.end(),
                                  [&](const platform::DeviceEntry& d) { return d.guid == guid; });
  if (!listed) throw core::PlatformError(operation, "no device \"" + guid + "\"");
}

std::shared_ptr<Direct3DEnumPixelFormats> Direct3D7::GetEnumZBufferFormats(const std::string& guid) const {
  RequireDevice(guid, "GetEnumZBufferFormats");
  return std::make_shared<Direct3DEnumPixelFormats>(driver_.depth_formats);
}

std::shared_ptr<Direct3DDevice7> Direct3D7::CreateDevice(
    const std::string& guid, const std::shared_ptr<DirectDrawSurface7>& target) const {
  // Only the GUID is checked here; the device's constructor checks the target and throws if it is
  // unsuitable.
  RequireDevice(guid, "CreateDevice");
  return std::make_shared<Direct3DDevice7>(guid, target, driver_.texture_formats);
}
