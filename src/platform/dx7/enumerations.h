/*
 * Two read-only lists that own their entries: a caller asks GetCount, then fetches entries 1 to
 * that count. Nothing changes a list after construction, so the count stays valid.
 */
#pragma once
// Enumerations as numbered lists, entries counted from 1.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dx7/display_driver.h"
#include "platform/dx7/records.h"

class Direct3DEnumDevices {
 public:
  explicit Direct3DEnumDevices(std::vector<platform::DeviceEntry> devices)
      : devices_(std::move(devices)) {}
  std::int32_t GetCount() const;
  std::string GetGuid(std::int32_t index) const;
  std::string GetDescription(std::int32_t index) const;

 private:
  // The reference points into devices_ and lives no longer than this object; the public getters
  // return copies.
  const platform::DeviceEntry& Entry(std::int32_t index, const char* operation) const;
  std::vector<platform::DeviceEntry> devices_;
};

class Direct3DEnumPixelFormats {
 public:
  explicit Direct3DEnumPixelFormats(std::vector<DDPIXELFORMAT> formats)
      : formats_(std::move(formats)) {}
  std::int32_t GetCount() const;
  void GetItem(std::int32_t index, DDPIXELFORMAT& format) const;

 private:
  std::vector<DDPIXELFORMAT> formats_;
};
