#pragma once
// The name the tools print for each kind of error.
#include <exception>
#include <string>

#include "core/errors.h"

namespace marionette::tool {

inline std::string ErrorKind(const std::exception& error) {
  if (dynamic_cast<const core::IndexOutOfRange*>(&error)) return "index-out-of-range";
  if (dynamic_cast<const core::Overflow*>(&error)) return "overflow";
  if (dynamic_cast<const core::FloatingPoint*>(&error)) return "floating-point";
  if (dynamic_cast<const core::FileError*>(&error)) return "bad-file";
  if (dynamic_cast<const core::PlatformError*>(&error)) return "platform";
  return "error";
}

}  // namespace marionette::tool
