#pragma once
// The window system's millisecond clock: monotonic time since the run
// started, or, for offscreen runs, a virtual clock the window system advances.
// A window starts it at the start of each run (Window::StartTickClock).
#include <cstdint>

namespace platform {

std::int32_t ReadTickClock();

// The monotonic clock, reading 0 now.
void StartRealTickClock();
// A virtual clock that reads `start_ms` until advanced.
void UseVirtualTickClock(std::int32_t start_ms);
// Advances the virtual clock; the real one is left alone.
void AdvanceVirtualTickClock(std::int32_t ms);

}  // namespace platform
