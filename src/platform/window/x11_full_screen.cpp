/*
 * Writes the full-screen state straight into the window's property, which a window manager reads
 * as the window is mapped, so the call must come before that.
 */
#include "platform/window/x11_full_screen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "core/errors.h"

namespace platform {

void AskForFullScreenBeforeMapping(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills in the rest of the struct.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    throw core::PlatformError("SDL_GetWindowWMInfo", "the window is no X11 window");
  }
  Display* display = info.info.x11.display;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  // Replaces the whole state list with this one atom. Xlib takes 32-bit items as longs, which an
  // Atom matches.
  XChangeProperty(display, info.info.x11.window, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&full_screen), 1);
}

}  // namespace platform
