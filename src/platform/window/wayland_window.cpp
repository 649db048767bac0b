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
// The pace when nothing changed and nothing was committed.
constexpr auto kRefreshPeriod =
    std::chrono::duration_cast<std::chrono::steady_clock::duration>(1s) / 60;
constexpr auto kConfigureWait = 5s;

std::string DisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr ? name : "wayland-0";
}

// For Pump: until a message comes.
constexpr auto kForever = std::chrono::steady_clock::duration::max();

// poll's timeout: -1 for ever.
int MillisecondsOf(std::chrono::steady_clock::duration wait) {
  if (wait == kForever) return -1;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  return static_cast<int>(std::clamp<std::int64_t>(ms, 0, 1000));
}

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
  if ((name == nullptr || name[0] != '/') && std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    throw core::PlatformError("wl_display_connect", "no Wayland display " + DisplayName() +
                                                        " to open: XDG_RUNTIME_DIR is not set");
  }
  return wl_display_connect(nullptr);
}

WaylandWindow& WindowOf(void* data) { return *static_cast<WaylandWindow*>(data); }

}  // namespace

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
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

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

// A size of 0 leaves the choice to the window: it keeps the one it has.
const xdg_toplevel_listener WaylandWindow::kToplevelListener = {
    .configure =
        [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
          WaylandWindow& window = WindowOf(data);
          if (width > 0 && height > 0) {
            window.width_ = width;
            window.height_ = height;
          }
        },
    .close =
        [](void* data, xdg_toplevel*) {
          Safely(data, [](WaylandWindow& window) { window.input_.Close(); });
        },
    .configure_bounds = nullptr,  // none of these: xdg_wm_base is bound at version 1
    .wm_capabilities = nullptr,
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
          close(fd);
        },
    .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void* data, wl_keyboard*, std::uint32_t,
                wl_surface*) { WindowOf(data).input_.KeyboardLeft(); },
    .key =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
           std::uint32_t state) {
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
        [](void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface*, wl_fixed_t x,
           wl_fixed_t y) {
          Safely(data, [&](WaylandWindow& window) {
            if (window.cursor_) {
              window.cursor_->Show(pointer, serial);
            } else {
              wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
            }
            window.input_.PointerAt(x, y);
          });
        },
    .leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
          Safely(data, [&](WaylandWindow& window) { window.input_.PointerAt(x, y); });
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
           std::uint32_t state) {
          Safely(data, [&](WaylandWindow& window) { window.input_.Button(button, state); });
        },
    .axis =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
          Safely(data, [&](WaylandWindow& window) { window.input_.Axis(axis, value); });
        },
    .frame = nullptr,  // none of these: the seat is bound at version 4
    .axis_source = nullptr,
    .axis_stop = nullptr,
    .axis_discrete = nullptr,
    .axis_value120 = nullptr,
};

const wl_callback_listener WaylandWindow::kFrameListener = {
    .done = [](void* data, wl_callback*, std::uint32_t) { WindowOf(data).frame_.reset(); },
};

WaylandWindow::WaylandWindow(const WindowShape& shape)
    : full_screen_(shape.full_screen),
      width_(shape.width),
      height_(shape.height),
      reported_width_(shape.width),
      reported_height_(shape.height),
      display_(Connect()) {
  if (!display_) {
    throw core::PlatformError("wl_display_connect",
                              "no Wayland display " + DisplayName() + " to open");
  }
  registry_.reset(wl_display_get_registry(display_.get()));
  wl_registry_add_listener(registry_.get(), &kRegistryListener, this);
  if (wl_display_roundtrip(display_.get()) < 0) RaiseLost("wl_display_roundtrip");
  RaiseListenerError();
  for (const auto& [bound, name] :
       {std::pair<bool, const char*>{compositor_ != nullptr, "wl_compositor"},
        {shm_ != nullptr, "wl_shm"},
        {wm_base_ != nullptr, "xdg_wm_base"}}) {
    if (!bound)
      throw core::PlatformError("wl_registry", std::string("the compositor offers no ") + name);
  }
  if (data_device_manager_ && seat_) {
    drop_.emplace(display_.get(), data_device_manager_.get(), data_device_manager_version_,
                  seat_.get(), Events());
  }
  if (!full_screen_) cursor_.emplace(compositor_.get(), shm_.get());
  OpenToplevel(shape);
  PumpUntil([this] { return configured_; }, Clock::now() + kConfigureWait);
  if (!configured_)
    throw core::PlatformError("xdg_surface", "the compositor gave the window no size");
  ShowBlack();  // until the first picture
}

WaylandWindow::~WaylandWindow() = default;

void WaylandWindow::Bind(wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version) {
  const std::string_view offered(interface);
  if (offered == wl_compositor_interface.name && version >= 4) {  // 4: damage in buffer pixels
    compositor_.reset(Bound<wl_compositor>(registry, name, wl_compositor_interface, version, 4));
  } else if (offered == wl_shm_interface.name) {
    shm_.reset(Bound<wl_shm>(registry, name, wl_shm_interface, version, 1));
  } else if (offered == xdg_wm_base_interface.name) {
    wm_base_.reset(Bound<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 1));
    xdg_wm_base_add_listener(wm_base_.get(), &kWmBaseListener, this);
  } else if (offered == wl_data_device_manager_interface.name) {
    data_device_manager_version_ = std::min<std::uint32_t>(version, 3);  // 3: drop actions
    data_device_manager_.reset(Bound<wl_data_device_manager>(
        registry, name, wl_data_device_manager_interface, version, 3));
  } else if (offered == wl_seat_interface.name && !seat_) {
    // Version 4 has the keyboard's repeat rate and no pointer events we need not answer.
    seat_.reset(Bound<wl_seat>(registry, name, wl_seat_interface, version, 4));
    wl_seat_add_listener(seat_.get(), &kSeatListener, this);
  }
}

// The first commit carries no picture: the compositor answers with the size.
void WaylandWindow::OpenToplevel(const WindowShape& shape) {
  surface_.reset(wl_compositor_create_surface(compositor_.get()));
  xdg_surface_.reset(xdg_wm_base_get_xdg_surface(wm_base_.get(), surface_.get()));
  xdg_surface_add_listener(xdg_surface_.get(), &kSurfaceListener, this);
  toplevel_.reset(xdg_surface_get_toplevel(xdg_surface_.get()));
  xdg_toplevel_add_listener(toplevel_.get(), &kToplevelListener, this);
  xdg_toplevel_set_title(toplevel_.get(), shape.title.c_str());
  xdg_toplevel_set_app_id(toplevel_.get(), "marionette");
  if (shape.full_screen) xdg_toplevel_set_fullscreen(toplevel_.get(), nullptr);
  wl_surface_commit(surface_.get());
}

void WaylandWindow::TakeSeat(std::uint32_t capabilities) {
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && !keyboard_) {
    keyboard_.reset(wl_seat_get_keyboard(seat_.get()));
    wl_keyboard_add_listener(keyboard_.get(), &kKeyboardListener, this);
  }
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && !pointer_) {
    pointer_.reset(wl_seat_get_pointer(seat_.get()));
    wl_pointer_add_listener(pointer_.get(), &kPointerListener, this);
  }
}

// The configuration takes effect with the next commit: the picture is asked
// for again, and a new size is told first.
void WaylandWindow::TakeConfigure(xdg_surface* surface, std::uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  if (width_ != reported_width_ || height_ != reported_height_) {
    Events().push_back(ResizeEvent{width_, height_});
    reported_width_ = width_;
    reported_height_ = height_;
  }
  if (configured_) Events().push_back(RepaintEvent{});
  configured_ = true;
}

void WaylandWindow::Pump(Clock::duration wait) {
  wl_display* display = display_.get();
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) RaiseLost("wl_display_dispatch_pending");
  }
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    RaiseLost("wl_display_flush");
  }
  pollfd ready{wl_display_get_fd(display), POLLIN, 0};
  if (poll(&ready, 1, MillisecondsOf(wait)) > 0) {
    if (wl_display_read_events(display) < 0) RaiseLost("wl_display_read_events");
  } else {
    wl_display_cancel_read(display);
  }
  if (wl_display_dispatch_pending(display) < 0) RaiseLost("wl_display_dispatch_pending");
  RaiseListenerError();
}

void WaylandWindow::RaiseListenerError() {
  if (listener_error_) std::rethrow_exception(std::exchange(listener_error_, nullptr));
}

template <typename Done>
void WaylandWindow::PumpUntil(Done done, Clock::time_point deadline) {
  while (!done()) {
    const Clock::duration left = deadline - Clock::now();
    if (left <= Clock::duration{}) return;
    Pump(left);
  }
}

void WaylandWindow::RaiseLost(const char* operation) const {
  const int error = wl_display_get_error(display_.get());
  throw core::PlatformError(operation, "lost the display " + DisplayName() + ": " +
                                           std::strerror(error != 0 ? error : EPIPE));
}

void WaylandWindow::Present(const std::uint16_t* pixels, int width, int height, int pitch) {
  CheckPictureLayout(width, height, pitch);
  // The compositor showed the last commit (or the window is hidden).
  PumpUntil([this] { return !frame_; }, Clock::now() + kLongestFrameWait);
  FitBuffers();
  const bool drawn = Draw(pixels, width, height, pitch);
  if (drawn) Show();
  HoldPace(drawn ? Clock::duration{} : kRefreshPeriod);
}

// Black buffers of the size the compositor gave the window.
void WaylandWindow::FitBuffers() {
  if (buffers_ && buffers_->Width() == width_ && buffers_->Height() == height_) return;
  buffers_.reset();
  buffers_.emplace(shm_.get(), width_, height_);
  damage_ = {0, 0, width_, height_};
}

// What changed of the picture, on a free buffer; false when nothing is to be
// shown, or no buffer came free soon (the damage then waits for the next).
bool WaylandWindow::Draw(const std::uint16_t* pixels, int width, int height, int pitch) {
  PumpUntil([this] { return buffers_->AnyFree(); }, Clock::now() + kLongestFrameWait);
  const PixelView canvas{buffers_->Choose(), width_, height_, buffers_->Pitch(), kXrgb8888};
  if (canvas.pixels == nullptr) return false;
  if (!blit_.Fits(canvas, width, height)) {
    blit_.Fit(canvas, width, height);  // black bars and all
    damage_ = {0, 0, width_, height_};
  }
  damage_ = UnionOf(damage_, blit_.Draw(pixels, pitch, canvas));
  buffers_->Drawn(damage_);
  return damage_.w > 0 && damage_.h > 0;
}

void WaylandWindow::ShowBlack() {
  FitBuffers();
  if (buffers_->Choose() == nullptr) return;
  buffers_->Drawn(damage_);
  Show();
}

// The buffer drawn on goes to the compositor with its damage.
void WaylandWindow::Show() {
  wl_surface_attach(surface_.get(), buffers_->HandOver(), 0, 0);
  wl_surface_damage_buffer(surface_.get(), damage_.x, damage_.y, damage_.w, damage_.h);
  frame_.reset(wl_surface_frame(surface_.get()));
  wl_callback_add_listener(frame_.get(), &kFrameListener, this);
  wl_surface_commit(surface_.get());
  damage_ = {};
  if (wl_display_flush(display_.get()) < 0 && errno != EAGAIN) RaiseLost("wl_display_flush");
}

void WaylandWindow::TakeEvents(bool wait) {
  WindowEventQueue& events = Events();
  XkbKeyboard& keyboard = input_.Keyboard();
  keyboard.Repeat(Clock::now());
  while (wait && events.empty()) {
    const auto repeat = keyboard.NextRepeat();
    Pump(repeat ? *repeat - Clock::now() : kForever);
    keyboard.Repeat(Clock::now());
  }
  Pump(Clock::duration{});
  keyboard.Repeat(Clock::now());
}

}  // namespace platform
