/*
 * Holds the default start of the tick clock, which a derived window may override, and the shared
 * check of a picture's layout.
 */
#include "platform/window/window.h"

#include <string>

#include "core/errors.h"
#include "platform/window/tick_clock.h"

namespace platform {

void Window::StartTickClock() { StartRealTickClock(); }

void Window::CheckPictureLayout(int width, int height, int pitch) {
  // A pitch equal to the width passes: rows may be packed or padded, but not overlap.
  if (width < 1 || height < 1 || pitch < width) {
    throw core::PlatformError("Present", std::to_string(width) + " x " + std::to_string(height) +
                                             " pixels in rows of " + std::to_string(pitch) +
                                             " is no picture");
  }
}

}  // namespace platform
