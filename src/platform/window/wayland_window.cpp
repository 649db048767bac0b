/*
 * Opens a Wayland toplevel and shows pictures in it through shared-memory buffers. The constructor
 * binds the globals, creates the surface, waits for the first configure and commits a black
 * buffer. From then on Pump reads the messages, and the listeners it dispatches change size, scale
 * and input state or keep an exception, which Pump throws once dispatch is over. Present waits for
 * the frame callback, draws what changed on a free buffer and commits it. TakeEvents pumps until
 * something is queued, waking for key repeats too.
 */
#include "platform/window/wayland_window.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "core/errors.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// A hidden window gets no frame callbacks: the program goes on at this pace.
constexpr auto kLongestFrameWait = 100ms;
// How long the constructor waits for the first configure before it gives up.
constexpr auto kConfigureWait = 5s;
constexpr int kScaleUnits = 120;  // wp_fractional_scale_v1's 120ths

// For messages only: libwayland itself falls back to wayland-0 when the variable is unset.
std::string DisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr ? name : "wayland-0";
}

// For Pump: until a message comes.
constexpr auto kForever = std::chrono::steady_clock::duration::max();

// poll's timeout: -1 for ever.
int MillisecondsOf(std::chrono::steady_clock::duration wait) {
  // Caught before the conversion, since the clamp below would turn it into one second.
  if (wait == kForever) return -1;
  // Rounded up: 0.4 ms becomes 1, where 0 would have the caller spin through the rest of its wait.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  // A time already past becomes 0, as a negative timeout would block for ever. A wait above a
  // second ends early, which the loops in PumpUntil and TakeEvents allow for.
  return static_cast<int>(std::clamp<std::int64_t>(ms, 0, 1000));
}

// Binds a global at the lower of the two versions: offered 6 and wanted 4 gives 4. Asking for more
// than is offered is a protocol error, and `wanted` keeps out events the listener tables here
// leave null.
template <typename Handle>
Handle* Bound(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
              std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<Handle*>(
      wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

// libwayland finds a display by name in XDG_RUNTIME_DIR, and without one it
// prints a complaint of its own: say it here instead.
wl_display* Connect() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  // A WAYLAND_DISPLAY that is an absolute path needs no runtime directory.
  if ((name == nullptr || name[0] != '/') && std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    throw core::PlatformError("wl_display_connect", "no Wayland display " + DisplayName() +
                                                        " to open: XDG_RUNTIME_DIR is not set");
  }
  return wl_display_connect(nullptr);
}

WaylandWindow& WindowOf(void* data) { return *static_cast<WaylandWindow*>(data); }

}  // namespace

// Released, where the seat knows how, so that the compositor forgets them too.
void WaylandWindow::Destroy::operator()(wl_keyboard* keyboard) const {
  if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard);
  } else {
    wl_keyboard_destroy(keyboard);
  }
}

void WaylandWindow::Destroy::operator()(wl_pointer* pointer) const {
  if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(pointer);
  } else {
    wl_pointer_destroy(pointer);
  }
}

// Runs a listener's work and holds back what it throws, because an exception must not unwind
// through the C frames of the library that called the listener. The first one is kept and later
// ones are dropped; RaiseListenerError throws it after the dispatch.
template <typename Work>
void WaylandWindow::Safely(void* data, Work&& work) {
  WaylandWindow& window = WindowOf(data);
  try {
    work(window);
  } catch (...) {
    if (!window.listener_error_) window.listener_error_ = std::current_exception();
  }
}

const wl_registry_listener WaylandWindow::kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t version) {
          Safely(data,
                 [&](WaylandWindow& window) { window.Bind(registry, name, interface, version); });
        },
    .global_remove =
        [](void* data, wl_registry*, std::uint32_t name) {
          Safely(data, [&](WaylandWindow& window) { window.outputs_.Remove(name); });
        },
};

// A compositor may take a client that leaves pings unanswered for hung. The answer goes out only
// while messages are dispatched, so the program has to keep calling Present or TakeEvents.
const xdg_wm_base_listener WaylandWindow::kWmBaseListener = {
    .ping = [](void*, xdg_wm_base* wm_base,
               std::uint32_t serial) { xdg_wm_base_pong(wm_base, serial); },
};

const xdg_surface_listener WaylandWindow::kSurfaceListener = {
    .configure =
        [](void* data, xdg_surface* surface, std::uint32_t serial) {
          Safely(data, [&](WaylandWindow& window) { window.TakeConfigure(surface, serial); });
        },
};

const xdg_toplevel_listener WaylandWindow::kToplevelListener = {
    .configure =
        [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
          // Only the size is noted here. The xdg_surface configure that closes the sequence makes
          // it count, through Configured.
          WindowOf(data).TakeToplevelSize(width, height);
        },
    .close =
        [](void* data, xdg_toplevel*) {
          Safely(data, [](WaylandWindow& window) { window.input_.Close(); });
        },
    .configure_bounds =
        [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height) {
          // The bounds come ahead of the configure they belong to, in time for TakeToplevelSize to
          // choose the first size.
          WaylandWindow& window = WindowOf(data);
          window.bounds_width_ = width;
          window.bounds_height_ = height;
        },
    .wm_capabilities = nullptr,  // none of these: xdg_wm_base is bound at version 4
};

const wl_seat_listener WaylandWindow::kSeatListener = {
    .capabilities =
        [](void* data, wl_seat*, std::uint32_t capabilities) {
          Safely(data, [&](WaylandWindow& window) { window.TakeSeat(capabilities); });
        },
    .name = [](void*, wl_seat*, const char*) {},
};

const wl_keyboard_listener WaylandWindow::kKeyboardListener = {
    .keymap =
        [](void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
          Safely(data, [&](WaylandWindow& window) { window.input_.Keymap(format, fd, size); });
          // Outside Safely's work, so the descriptor is closed even when the keymap was refused
          // with an exception.
          close(fd);
        },
    .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void* data, wl_keyboard*, std::uint32_t,
                wl_surface*) { WindowOf(data).input_.KeyboardLeft(); },
    .key =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
           std::uint32_t state) {
          // Stamped on dispatch with the clock that TakeEvents passes to Repeat, so that both
          // times compare.
          Safely(data, [&](WaylandWindow& window) { window.input_.Key(key, state, Clock::now()); });
        },
    .modifiers =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
           std::uint32_t locked, std::uint32_t group) {
          WindowOf(data).input_.Modifiers(depressed, latched, locked, group);
        },
    .repeat_info =
        [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
          WindowOf(data).input_.RepeatInfo(rate, delay);
        },
};

// Over the full-screen window the pointer shows no cursor, over a normal one
// the arrow.
const wl_pointer_listener WaylandWindow::kPointerListener = {
    .enter =
        [](void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
          Safely(data, [&](WaylandWindow& window) {
            // A frame's parts have surfaces and a cursor of their own.
            window.pointer_inside_ = surface == window.surface_.get();
            if (!window.pointer_inside_) return;
            if (window.cursor_) {
              window.cursor_->Show(pointer, serial);
            } else {
              // A null surface hides the cursor.
              wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
            }
            window.input_.PointerAt(x, y);
          });
        },
    .leave = [](void* data, wl_pointer*, std::uint32_t,
                wl_surface*) { WindowOf(data).pointer_inside_ = false; },
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
          Safely(data, [&](WaylandWindow& window) {
            // Motion, button and axis events name no surface; the flag set by the last enter tells
            // whether they are for the picture or for a part of the frame.
            if (window.pointer_inside_) window.input_.PointerAt(x, y);
          });
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
           std::uint32_t state) {
          Safely(data, [&](WaylandWindow& window) {
            if (window.pointer_inside_) window.input_.Button(button, state);
          });
        },
    .axis =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
          Safely(data, [&](WaylandWindow& window) {
            if (window.pointer_inside_) window.input_.Axis(axis, value);
          });
        },
    .frame = nullptr,  // none of these: the seat is bound at version 4
    .axis_source = nullptr,
    .axis_stop = nullptr,
    .axis_discrete = nullptr,
    .axis_value120 = nullptr,
};

// An empty frame_ is the sign Present waits for: the compositor is ready for another commit.
const wl_callback_listener WaylandWindow::kFrameListener = {
    .done = [](void* data, wl_callback*, std::uint32_t) { WindowOf(data).frame_.reset(); },
};

const wl_surface_listener WaylandWindow::kWlSurfaceListener = {
    .enter =
        [](void* data, wl_surface*, wl_output* output) {
          Safely(data, [&](WaylandWindow& window) { window.outputs_.Enter(output); });
        },
    .leave =
        [](void* data, wl_surface*, wl_output* output) {
          Safely(data, [&](WaylandWindow& window) { window.outputs_.Leave(output); });
        },
};

const wp_fractional_scale_v1_listener WaylandWindow::kFractionalScaleListener = {
    .preferred_scale =
        [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
          Safely(data, [&](WaylandWindow& window) {
            // Clamped while still unsigned, so the cast cannot overflow. The unit is 1/120: 180
            // means 1.5, and the top is 12000, a hundredfold.
            window.TakeScale(static_cast<int>(std::clamp<std::uint32_t>(scale, 1, 100 * kScaleUnits)));
          });
        },
};

libdecor_interface WaylandWindow::libdecor_interface_ = {
    // It names no window: its error is the process's one libdecor window's.
    .error =
        [](libdecor*, libdecor_error, const char* message) {
          // Kept, not thrown, as this too is called from C code; the first message wins.
          if (!libdecor_error_) {
            libdecor_error_ = std::make_exception_ptr(core::PlatformError("libdecor", message));
          }
        },
    .reserved0 = nullptr, .reserved1 = nullptr, .reserved2 = nullptr, .reserved3 = nullptr,
    .reserved4 = nullptr, .reserved5 = nullptr, .reserved6 = nullptr, .reserved7 = nullptr,
    .reserved8 = nullptr, .reserved9 = nullptr,
};

libdecor_frame_interface WaylandWindow::libdecor_frame_interface_ = {
    .configure =
        [](libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
          Safely(data, [&](WaylandWindow& window) { window.TakeFrameConfigure(frame, configuration); });
        },
    .close =
        [](libdecor_frame*, void* data) {
          Safely(data, [](WaylandWindow& window) { window.input_.Close(); });
        },
    // The frame changed: it shows with the window's next commit.
    .commit = [](libdecor_frame*,
                 void* data) { wl_surface_commit(WindowOf(data).surface_.get()); },
    .dismiss_popup = [](libdecor_frame*, const char*, void*) {},
    .reserved0 = nullptr, .reserved1 = nullptr, .reserved2 = nullptr, .reserved3 = nullptr,
    .reserved4 = nullptr, .reserved5 = nullptr, .reserved6 = nullptr, .reserved7 = nullptr,
    .reserved8 = nullptr, .reserved9 = nullptr,
};

// The order matters: globals first, then what is built from them (drop target, cursor, surface),
// then the wait for a size, and a buffer last. A throw on the way leaves the members made so far
// to their own destructors.
WaylandWindow::WaylandWindow(const WindowShape& shape)
    : shape_(shape),
      width_(shape.width),
      height_(shape.height),
      reported_width_(shape.width),
      reported_height_(shape.height),
      display_(Connect()) {
  if (!display_) {
    // Where an X display is named too, say how to use it instead.
    const char* x_display = std::getenv("DISPLAY");
    throw core::PlatformError(
        "wl_display_connect",
        "no Wayland display " + DisplayName() + " to open" +
            (x_display != nullptr ? std::string(" (SDL_VIDEODRIVER=x11 opens the X display ") +
                                        x_display + " instead)"
                                  : std::string()));
  }
  // Without a fractional scale, the outputs' scale is the window's.
  outputs_.SetChanged(
      [](void* data) {
        // With a fractional scale the compositor names the window's scale itself, and the outputs
        // then count only for size and refresh. Otherwise an output scale of 2 becomes 240.
        WaylandWindow& window = WindowOf(data);
        if (!window.fractional_scale_) window.TakeScale(window.outputs_.Scale() * kScaleUnits);
      },
      this);
  registry_.reset(wl_display_get_registry(display_.get()));
  wl_registry_add_listener(registry_.get(), &kRegistryListener, this);
  // Twice: the outputs' modes and scales come after they are bound.
  for (int round = 0; round < 2; ++round) {
    if (wl_display_roundtrip(display_.get()) < 0) RaiseLost("wl_display_roundtrip");
    // Bind runs inside a listener, so whatever it threw during the roundtrip comes out here.
    RaiseListenerError();
  }
  // The window cannot do without these three; the other globals are optional. Bind passes over a
  // wl_compositor below version 4, which is then reported as not offered.
  for (const auto& [bound, name] :
       {std::pair<bool, const char*>{compositor_ != nullptr, "wl_compositor"},
        {shm_ != nullptr, "wl_shm"},
        {wm_base_ != nullptr, "xdg_wm_base"}}) {
    if (!bound)
      throw core::PlatformError("wl_registry", std::string("the compositor offers no ") + name);
  }
  // Made after the roundtrips because the registry may announce the manager and the seat in either
  // order.
  if (data_device_manager_ && seat_) {
    drop_.emplace(display_.get(), data_device_manager_.get(), data_device_manager_version_,
                  seat_.get(), Events());
  }
  // Ready before the surface exists, since the pointer's enter takes a missing cursor_ to mean a
  // hidden one.
  if (!shape_.full_screen) cursor_.emplace(compositor_.get(), shm_.get());
  OpenToplevel(shape);
  PumpUntil([this] { return configured_; }, Clock::now() + kConfigureWait);
  if (!configured_)
    throw core::PlatformError("xdg_surface", "the compositor gave the window no size");
  // A toplevel appears only once it has a buffer, and xdg-shell forbids attaching one before the
  // first configure is acknowledged; hence the wait above.
  ShowBlack();  // until the first picture
}

WaylandWindow::~WaylandWindow() = default;

// Called for each global the registry announces, at the start and whenever one is added later.
// Interfaces not named here are ignored.
void WaylandWindow::Bind(wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version) {
  const std::string_view offered(interface);
  if (offered == wl_compositor_interface.name && version >= 4) {  // 4: damage in buffer pixels
    compositor_.reset(Bound<wl_compositor>(registry, name, wl_compositor_interface, version, 4));
  } else if (offered == wl_shm_interface.name) {
    shm_.reset(Bound<wl_shm>(registry, name, wl_shm_interface, version, 1));
  } else if (offered == xdg_wm_base_interface.name) {
    // 4: the toplevel's configure bounds.
    wm_base_.reset(Bound<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 4));
    xdg_wm_base_add_listener(wm_base_.get(), &kWmBaseListener, this);
  } else if (offered == wl_output_interface.name) {
    outputs_.Bind(registry, name, version);
  } else if (offered == zxdg_decoration_manager_v1_interface.name) {
    decoration_manager_.reset(Bound<zxdg_decoration_manager_v1>(
        registry, name, zxdg_decoration_manager_v1_interface, version, 1));
  } else if (offered == wp_fractional_scale_manager_v1_interface.name) {
    fractional_scale_manager_.reset(Bound<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, version, 1));
  } else if (offered == wp_viewporter_interface.name) {
    viewporter_.reset(Bound<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1));
  } else if (offered == wl_data_device_manager_interface.name) {
    // WaylandDrop is told the version that is bound, not the one offered, as that decides which
    // requests it may send.
    data_device_manager_version_ = std::min<std::uint32_t>(version, 3);  // 3: drop actions
    data_device_manager_.reset(Bound<wl_data_device_manager>(
        registry, name, wl_data_device_manager_interface, version, 3));
  } else if (offered == wl_seat_interface.name && !seat_) {
    // Version 4 has the keyboard's repeat rate and no pointer events we need not answer.
    seat_.reset(Bound<wl_seat>(registry, name, wl_seat_interface, version, 4));
    // Only the first seat is listened to; `!seat_` passes over further ones, which would otherwise
    // replace it under its keyboard and pointer.
    wl_seat_add_listener(seat_.get(), &kSeatListener, this);
  }
}

// The first commit carries no picture: the compositor answers with the size.
// A normal window asks for the compositor's frame; a full-screen one has none.
void WaylandWindow::OpenToplevel(const WindowShape& shape) {
  surface_.reset(wl_compositor_create_surface(compositor_.get()));
  wl_surface_add_listener(surface_.get(), &kWlSurfaceListener, this);
  // Both or neither: at a fractional scale the buffer is no whole multiple of the surface, and
  // only a viewport can map it back. At 1.5, a buffer 1200 pixels wide covers 800 units.
  if (fractional_scale_manager_ && viewporter_) {
    fractional_scale_.reset(wp_fractional_scale_manager_v1_get_fractional_scale(
        fractional_scale_manager_.get(), surface_.get()));
    wp_fractional_scale_v1_add_listener(fractional_scale_.get(), &kFractionalScaleListener, this);
    viewport_.reset(wp_viewporter_get_viewport(viewporter_.get(), surface_.get()));
  } else {
    // TakeScale ignores a scale it already has, so this does nothing where an output's done event
    // has set it.
    TakeScale(outputs_.Scale() * kScaleUnits);
  }
  // A normal window with no decoration manager to ask for a frame leaves the xdg objects to
  // libdecor, and the toplevel members below stay empty.
  if (!shape.full_screen && !decoration_manager_) return OpenFramedToplevel(shape);
  xdg_surface_.reset(xdg_wm_base_get_xdg_surface(wm_base_.get(), surface_.get()));
  xdg_surface_add_listener(xdg_surface_.get(), &kSurfaceListener, this);
  toplevel_.reset(xdg_surface_get_toplevel(xdg_surface_.get()));
  xdg_toplevel_add_listener(toplevel_.get(), &kToplevelListener, this);
  xdg_toplevel_set_title(toplevel_.get(), shape.title.c_str());
  xdg_toplevel_set_app_id(toplevel_.get(), "marionette");
  if (shape.full_screen) {
    // Null leaves the choice of output to the compositor.
    xdg_toplevel_set_fullscreen(toplevel_.get(), nullptr);
  } else if (decoration_manager_) {
    // Asked for ahead of the first buffer, as the decoration protocol requires.
    decoration_.reset(zxdg_decoration_manager_v1_get_toplevel_decoration(decoration_manager_.get(),
                                                                         toplevel_.get()));
    zxdg_toplevel_decoration_v1_set_mode(decoration_.get(),
                                         ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  wl_surface_commit(surface_.get());
}

// libdecor makes the toplevel, asks for the compositor's frame where there
// is one (xdg-decoration) and otherwise draws its own around the surface.
void WaylandWindow::OpenFramedToplevel(const WindowShape& shape) {
  // The interface tables must outlive the libdecor context and frame, which static members do.
  libdecor_.reset(libdecor_new(display_.get(), &libdecor_interface_));
  if (!libdecor_) throw core::PlatformError("libdecor_new", "no frame for the window");
  frame_decoration_.reset(
      libdecor_decorate(libdecor_.get(), surface_.get(), &libdecor_frame_interface_, this));
  if (!frame_decoration_) throw core::PlatformError("libdecor_decorate", "no frame for the window");
  libdecor_frame_set_title(frame_decoration_.get(), shape.title.c_str());
  libdecor_frame_set_app_id(frame_decoration_.get(), "marionette");
  // Takes the place of the bare commit in OpenToplevel: the configure that answers it arrives in
  // TakeFrameConfigure.
  libdecor_frame_map(frame_decoration_.get());
}

// A configuration without a size leaves it to the window, as xdg-shell's
// does; committing the size acknowledges it.
void WaylandWindow::TakeFrameConfigure(libdecor_frame* frame,
                                       libdecor_configuration* configuration) {
  int width = 0, height = 0;
  if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height)) {
    width = height = 0;
  }
  // The size is settled first, because the state committed to libdecor must carry the width_ and
  // height_ chosen here. Configured comes last, as on the xdg path, and may then queue events for
  // the final size.
  TakeToplevelSize(width, height);
  libdecor_state* state = libdecor_state_new(width_, height_);
  libdecor_frame_commit(frame, state, configuration);
  libdecor_state_free(state);
  Configured();
}

// A keyboard or pointer that goes (unplugged, a KVM switched away) is let go,
// and asked for again when one comes back.
void WaylandWindow::TakeSeat(std::uint32_t capabilities) {
  // Each event gives the full set of capabilities, not a change, so it is compared with what is
  // already held; a repeated set does nothing.
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (keyboard && !keyboard_) {
    keyboard_.reset(wl_seat_get_keyboard(seat_.get()));
    wl_keyboard_add_listener(keyboard_.get(), &kKeyboardListener, this);
  } else if (!keyboard && keyboard_) {
    keyboard_.reset();
    // A released keyboard sends no key-up and no leave, so a key held at that moment would go on
    // repeating.
    input_.KeyboardLeft();
  }
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (pointer && !pointer_) {
    pointer_.reset(wl_seat_get_pointer(seat_.get()));
    wl_pointer_add_listener(pointer_.get(), &kPointerListener, this);
  } else if (!pointer && pointer_) {
    pointer_.reset();
  }
}

// A size of 0 leaves the choice to the window: it keeps the one it has, and
// first the one asked for within the compositor's bounds, else within the
// output less a fifth (for panels and the frame: some compositors centre
// the window alone and leave its title bar off the output).
void WaylandWindow::TakeToplevelSize(int width, int height) {
  // Sizes here are in surface units, not pixels. Taken as given, even where they differ from the
  // shape asked for.
  if (width > 0 && height > 0) {
    width_ = width;
    height_ = height;
  } else if (!configured_ && !shape_.full_screen) {
    // Without bounds, a first output of 1920 x 1080 units allows 1536 x 864. After the first
    // configure this branch is closed, so a size of 0 keeps the current one.
    const WaylandOutputs::Size output = outputs_.FirstSize();
    const bool bounded = bounds_width_ > 0 && bounds_height_ > 0;
    const WindowSize first = FirstSizeWithin(shape_, bounded ? bounds_width_ : output.width * 4 / 5,
                                             bounded ? bounds_height_ : output.height * 4 / 5);
    width_ = first.width;
    height_ = first.height;
  }
}

// The configuration takes effect with the next commit: the picture is asked
// for again, and a new size is told first.
void WaylandWindow::TakeConfigure(xdg_surface* surface, std::uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  Configured();
}

// The common end of both configure paths, xdg_surface's and libdecor's.
void WaylandWindow::Configured() {
  // The viewport's destination depends on width_ and height_, so Show has to set it again even if
  // the scale itself is the same.
  scale_stale_ = true;
  TellSize();
  // Queued after TellSize, so the program learns the new size before it is asked to repaint. The
  // first configure asks for nothing, as the constructor shows black itself.
  if (configured_) Events().emplace_back(std::in_place_type<RepaintEvent>);
  configured_ = true;
}

void WaylandWindow::TakeScale(int scale120) {
  if (scale120 == scale120_) return;
  scale120_ = scale120;
  scale_stale_ = true;
  // Pointer positions must be in the same pixels as the sizes reported.
  input_.SetScale(PixelScale());
  // Before the first configure the size is not settled yet; Configured will tell it.
  if (configured_) TellSize();
}

// The program hears of the window's size in pixels.
void WaylandWindow::TellSize() {
  const int width = Pixels(width_), height = Pixels(height_);
  // Compared with the last size told, so a configure that changes only the window's state queues
  // no resize. The first comparison is with the size asked for: 800 x 600 opened at scale 2 is
  // told as 1600 x 1200, at scale 1 not at all.
  if (width == reported_width_ && height == reported_height_) return;
  Events().emplace_back(std::in_place_type<ResizeEvent>, ResizeEvent{width, height});
  reported_width_ = width;
  reported_height_ = height;
}

// Rounds halves up: 101 units at 180 are 151.5 and give 152 pixels. The product is taken in 64
// bits so that it cannot overflow, and the clamp to 1..32768 keeps a buffer from being empty or
// huge.
int WaylandWindow::Pixels(int surface_units) const {
  const std::int64_t pixels =
      (std::int64_t{surface_units} * scale120_ + kScaleUnits / 2) / kScaleUnits;
  return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, 1 << 15));
}

// Sends what is waiting, reads what arrives within `wait` and runs the listeners. It may return
// early or with nothing read, so callers test their own condition again.
void WaylandWindow::Pump(Clock::duration wait) {
  wl_display* display = display_.get();
  // prepare_read fails while undispatched events are queued, so these are run first. Once it
  // succeeds, each way on must either read or cancel, or the next reader would block.
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) RaiseLost("wl_display_dispatch_pending");
  }
  // EAGAIN means the socket is full: the rest stays buffered for a later flush.
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    RaiseLost("wl_display_flush");
  }
  pollfd ready{wl_display_get_fd(display), POLLIN, 0};
  // A timeout and an interrupted poll are treated alike: the read is cancelled, and the caller
  // decides whether to go on.
  if (poll(&ready, 1, MillisecondsOf(wait)) > 0) {
    if (wl_display_read_events(display) < 0) RaiseLost("wl_display_read_events");
  } else {
    wl_display_cancel_read(display);
  }
  // read_events only queues the messages; the listeners run here.
  if (wl_display_dispatch_pending(display) < 0) RaiseLost("wl_display_dispatch_pending");
  RaiseListenerError();
}

// One for the process, as libdecor's error callback names no window. It is thrown by the next
// RaiseListenerError.
std::exception_ptr WaylandWindow::libdecor_error_;

void WaylandWindow::RaiseListenerError() {
  // Emptied before the throw, so an error is reported once and a caller that catches it can go on.
  // If both are set, the libdecor one waits for the next call.
  if (listener_error_) std::rethrow_exception(std::exchange(listener_error_, nullptr));
  if (libdecor_error_) std::rethrow_exception(std::exchange(libdecor_error_, nullptr));
}

// Pumps until `done` holds or the deadline passes, and does not say which: callers that care test
// again. A condition that already holds costs no pump.
template <typename Done>
void WaylandWindow::PumpUntil(Done done, Clock::time_point deadline) {
  while (!done()) {
    const Clock::duration left = deadline - Clock::now();
    if (left <= Clock::duration{}) return;
    Pump(left);
  }
}

void WaylandWindow::RaiseLost(const char* operation) const {
  // Where libwayland has noted no error, the message speaks of a broken pipe instead of success.
  const int error = wl_display_get_error(display_.get());
  throw core::PlatformError(operation, "lost the display " + DisplayName() + ": " +
                                           std::strerror(error != 0 ? error : EPIPE));
}

// Waits at most kLongestFrameWait for the frame callback and, in Draw, as long again for a buffer,
// so a hidden window slows the program but does not stop it.
void WaylandWindow::Present(const std::uint16_t* pixels, int width, int height, int pitch) {
  CheckPictureLayout(width, height, pitch);
  // The compositor showed the last commit (or the window is hidden); some
  // call for the next frame sooner than the output shows one.
  PumpUntil([this] { return !frame_; }, Clock::now() + kLongestFrameWait);
  HoldPace(outputs_.RefreshPeriod());
  // After the waits, because the messages pumped there may have changed the size or the scale.
  FitBuffers();
  // An unchanged picture commits nothing and so leaves no frame callback to wait for next time.
  if (Draw(pixels, width, height, pitch)) Show();
}

// Black buffers of the window's size in pixels.
void WaylandWindow::FitBuffers() {
  const int width = Pixels(width_), height = Pixels(height_);
  // Compared in pixels, so a change of scale alone renews the buffers too.
  if (buffers_ && buffers_->Width() == width && buffers_->Height() == height) return;
  buffers_.reset();
  buffers_.emplace(shm_.get(), width, height);
  // Nothing of the new buffers has been shown, so the next commit must cover them whole.
  damage_ = {0, 0, width, height};
}

// What changed of the picture, on a free buffer; false when nothing is to be
// shown, or no buffer came free soon (the damage then waits for the next).
bool WaylandWindow::Draw(const std::uint16_t* pixels, int width, int height, int pitch) {
  // The compositor may still be reading buffers handed over earlier; drawing on one of those could
  // tear.
  PumpUntil([this] { return buffers_->AnyFree(); }, Clock::now() + kLongestFrameWait);
  const ScreenPixels canvas{buffers_->Choose(), buffers_->Width(), buffers_->Height(),
                         buffers_->Pitch(), kXrgb8888};
  // Left before blit_ is touched: the blit remembers what it drew, and a picture noted there but
  // not drawn would be missing from later changes.
  if (canvas.pixels == nullptr) return false;
  // True for the first picture and after a change of the picture's or the buffer's size.
  if (!blit_.Fits(canvas, width, height)) {
    blit_.Fit(canvas, width, height);  // black bars and all
    damage_ = {0, 0, canvas.width, canvas.height};
  }
  // Joined to what is still unshown, such as the whole area marked by FitBuffers; the blit reports
  // only its own change.
  damage_ = UnionOf(damage_, blit_.Draw(pixels, pitch, canvas));
  // Told before Show hands the buffer over, with the same rectangle that is sent as damage.
  buffers_->Drawn(damage_);
  return damage_.w > 0 && damage_.h > 0;
}

void WaylandWindow::ShowBlack() {
  FitBuffers();
  // Without a free buffer the damage stays whole and goes out with the first picture.
  if (buffers_->Choose() == nullptr) return;
  buffers_->Drawn(damage_);
  Show();
}

// The buffer drawn on goes to the compositor with its damage, at the scale
// it is drawn for.
void WaylandWindow::Show() {
  // Scale and destination stay in force from one commit to the next, so they are sent only after a
  // change, and together with a buffer of the matching size.
  if (scale_stale_) {
    if (viewport_) {
      // In surface units: this is what shrinks a 1200-pixel buffer to 800 units at scale 1.5.
      wp_viewport_set_destination(viewport_.get(), width_, height_);
    } else {
      // Without a viewport the scale comes from whole output scales times 120, so the division
      // leaves no remainder: 240 gives 2.
      wl_surface_set_buffer_scale(surface_.get(), scale120_ / kScaleUnits);
    }
    scale_stale_ = false;
  }
  // Attach, damage and the frame request are only pending until the commit below, which applies
  // them as one; none of them may come after it.
  wl_surface_attach(surface_.get(), buffers_->HandOver(), 0, 0);
  wl_surface_damage_buffer(surface_.get(), damage_.x, damage_.y, damage_.w, damage_.h);
  // Replaces a callback that has not fired, as when Present gave up waiting for a hidden window.
  frame_.reset(wl_surface_frame(surface_.get()));
  wl_callback_add_listener(frame_.get(), &kFrameListener, this);
  wl_surface_commit(surface_.get());
  // Cleared only now that the commit carries it; Draw adds to whatever is left here.
  damage_ = {};
  if (wl_display_flush(display_.get()) < 0 && errno != EAGAIN) RaiseLost("wl_display_flush");
}

// With `wait`, returns once at least one event is queued; without it, takes in what has already
// arrived. Key repeats are made here on the program's side, since this version of wl_keyboard
// sends none.
void WaylandWindow::TakeEvents(bool wait) {
  WindowEventQueue& events = Events();
  XkbKeyboard& keyboard = input_.Keyboard();
  // Before the loop, so that a repeat already due counts as an event and there is no sleep.
  keyboard.Repeat(Clock::now());
  while (wait && events.empty()) {
    const auto repeat = keyboard.NextRepeat();
    // Sleeps no longer than until the next repeat. One that is overdue gives a negative wait,
    // which MillisecondsOf turns into 0.
    Pump(repeat ? *repeat - Clock::now() : kForever);
    keyboard.Repeat(Clock::now());
  }
  // Does not block: it gathers what came in meanwhile, so a key release already sent is seen
  // before the last Repeat.
  Pump(Clock::duration{});
  keyboard.Repeat(Clock::now());
}

}  // namespace platform
