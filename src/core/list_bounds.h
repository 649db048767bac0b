#pragma once
#include <string>

namespace core {

// "L to U", or "empty", for messages about a list.
inline std::string BoundsText(const auto& list) {
  if (list.Empty()) return "empty";
  return std::to_string(list.LowerBound()) + " to " + std::to_string(list.UpperBound());
}

}  // namespace core
