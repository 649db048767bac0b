/*
 * Gives milliseconds from the steady clock, counted from a start that can be set anew, or from a
 * stored virtual value, which wins while it is set.
 */
#include "platform/window/tick_clock.h"

#include <chrono>
#include <optional>

#include "core/checked.h"

namespace platform {
namespace {

auto real_start = std::chrono::steady_clock::now();
std::optional<std::int32_t> virtual_ms;

}  // namespace

std::int32_t ReadTickClock() {
  if (virtual_ms) return *virtual_ms;
  const auto elapsed = std::chrono::steady_clock::now() - real_start;
  return core::ToInt32(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void StartRealTickClock() {
  real_start = std::chrono::steady_clock::now();
  virtual_ms.reset();
}

void UseVirtualTickClock(std::int32_t start_ms) { virtual_ms = start_ms; }

void AdvanceVirtualTickClock(std::int32_t ms) {
  // The sum is formed in 64 bits, so it cannot overflow before ToInt32 gets it.
  if (virtual_ms) virtual_ms = core::ToInt32(std::int64_t{*virtual_ms} + ms);
}

}  // namespace platform
