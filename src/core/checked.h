#pragma once
// Checked narrowing and 16-bit arithmetic: nothing wraps silently.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/errors.h"

namespace core {

// Narrows any integer to 16 bits; out of range raises Overflow.
inline std::int16_t ToInt16(std::int64_t value) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    throw Overflow("16-bit overflow: " + std::to_string(value));
  }
  return static_cast<std::int16_t>(value);
}

// Narrows any integer to 32 bits; out of range raises Overflow.
inline std::int32_t ToInt32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    throw Overflow("32-bit overflow: " + std::to_string(value));
  }
  return static_cast<std::int32_t>(value);
}

inline std::int16_t Add16(std::int16_t a, std::int16_t b) { return ToInt16(std::int64_t{a} + b); }
inline std::int16_t Sub16(std::int16_t a, std::int16_t b) { return ToInt16(std::int64_t{a} - b); }
inline std::int16_t Abs16(std::int16_t a) { return ToInt16(a < 0 ? -std::int64_t{a} : a); }

// Narrows a double-precision result to a 32-bit float, rounding to nearest.
// A result beyond the float range or not a number raises FloatingPoint.
inline float ToFloat(double value) {
  const float narrowed = static_cast<float>(value);
  if (!std::isfinite(narrowed)) {
    throw FloatingPoint(std::isnan(value) ? "invalid floating-point result"
                                          : "floating-point overflow");
  }
  return narrowed;
}

}  // namespace core
