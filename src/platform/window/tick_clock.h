#pragma once
// The window system's millisecond clock: monotonic time since the program
// started, or, for offscreen runs, a virtual clock the window system advances.
#include <cstdint>

namespace platform {

std::int32_t ReadTickClock();

// Switches to a virtual clock that reads `start_ms` until advanced.
void UseVirtualTickClock(std::int32_t start_ms);
void AdvanceVirtualTickClock(std::int32_t ms);
// Back to the monotonic clock.
void UseRealTickClock();

}  // namespace platform
