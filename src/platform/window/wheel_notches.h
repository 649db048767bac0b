#pragma once
// Wheel turns as Wayland gives them (wl_pointer axis values, 10 per notch,
// positive towards the user) as whole notches, positive away from the user,
// as SDL counts them. The fractions a touchpad gives add up.
#include <cstdint>

namespace platform {

class WheelNotches {
 public:
  // An axis value in wl_fixed_t's 1/256ths, exact, so fractions add up without loss.
  static constexpr std::int64_t kAxisPerNotch = 10 * 256;

  // The whole notches this turn completes; what is left waits for the next.
  int Take(std::int32_t fixed_axis_value);

 private:
  std::int64_t pending_ = 0;  // in axis units towards the user, less than a notch either way
};

}  // namespace platform
