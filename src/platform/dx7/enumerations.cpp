/*
 * Answers lookups by number in the device and pixel format lists. Each such lookup passes
 * RequireEntry first, so a bad number raises PlatformError instead of reading outside the vector.
 */
#include "platform/dx7/enumerations.h"

#include "core/errors.h"

namespace {

// Accepts 1 to count, so an empty list refuses every index. Testing for less than 1 first keeps a
// negative index from becoming a huge size_t in the second comparison.
void RequireEntry(std::int32_t index, std::size_t count, const char* operation) {
  if (index < 1 || static_cast<std::size_t>(index) > count) {
    throw core::PlatformError(operation, "no entry " + std::to_string(index) + " in a list of " +
                                             std::to_string(count));
  }
}

}  // namespace

std::int32_t Direct3DEnumDevices::GetCount() const { return std::int32_t(devices_.size()); }

const platform::DeviceEntry& Direct3DEnumDevices::Entry(std::int32_t index,
                                                        const char* operation) const {
  RequireEntry(index, devices_.size(), operation);
  // Entry 1 is element 0.
  return devices_[std::size_t(index - 1)];
}

std::string Direct3DEnumDevices::GetGuid(std::int32_t index) const {
  return Entry(index, "GetGuid").guid;
}

std::string Direct3DEnumDevices::GetDescription(std::int32_t index) const {
  return Entry(index, "GetDescription").description;
}

std::int32_t Direct3DEnumPixelFormats::GetCount() const { return std::int32_t(formats_.size()); }

void Direct3DEnumPixelFormats::GetItem(std::int32_t index, DDPIXELFORMAT& format) const {
  RequireEntry(index, formats_.size(), "GetItem");
  format = formats_[std::size_t(index - 1)];
}
