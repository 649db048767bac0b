/*
 * Carries part-notches over from call to call: 1500 and again 1500 give 0, then -1 with 440 left
 * pending.
 */
#include "platform/window/wheel_notches.h"

namespace platform {

int WheelNotches::Take(std::int32_t fixed_axis_value) {
  pending_ += fixed_axis_value;
  const std::int64_t whole = pending_ / kAxisPerNotch;  // towards zero
  pending_ -= whole * kAxisPerNotch;
  return static_cast<int>(-whole);
}

}  // namespace platform
