#pragma once
// The program's window on a Wayland compositor, presented without OpenGL: the
// CPU scales each picture (SurfaceBlit) on to one of two shared-memory buffers
// (wl_shm) of the window's size in the output's real pixels, drawing only
// what changed, and hands it to the compositor at most once per frame it
// shows (its frame callbacks, and never faster than the output refreshes).
// Real pixels: the outputs' integer scale as the buffer scale, or the
// compositor's fractional scale for the surface with a viewport where it
// offers both. An xdg-shell toplevel, titled, full screen on its output with
// the cursor hidden, or a normal resizable window of the first size asked for
// (within the compositor's bounds, else the output's size), with the arrow
// and the compositor's frame where it draws them (xdg-decoration), else the
// frame libdecor draws (its cairo plugin), as SDL's windows have. Keyboard
// and pointer follow the seat's capabilities as they go and come back. Its seat's keys, pointer and close request (wayland_input.h), the
// sizes the compositor gives, its new configurations (a Repaint) and dropped
// files become WindowEvents. A broken connection to the compositor raises
// core::PlatformError naming the display.
#include <libdecor.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include "platform/window/pointer_cursor.h"
#include "platform/window/shm_buffers.h"
#include "platform/window/surface_blit.h"
#include "platform/window/wayland_drop.h"
#include "platform/window/wayland_input.h"
#include "platform/window/wayland_outputs.h"
#include "platform/window/window.h"
#include "platform/window/window_shape.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform {

class WaylandWindow final : public Window {
 public:
  // Connects to the compositor of WAYLAND_DISPLAY, opens the window and waits
  // until the compositor has given it its size. Raises core::PlatformError.
  explicit WaylandWindow(const WindowShape& shape = {});
  ~WaylandWindow() override;
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  void Present(const std::uint16_t* pixels, int width, int height, int pitch) override;
  double PixelScale() const override { return scale120_ / 120.0; }

 private:
  // libwayland's destructors are inline functions of its headers.
  struct Destroy {
    void operator()(wl_display* display) const { wl_display_disconnect(display); }
    void operator()(wl_registry* registry) const { wl_registry_destroy(registry); }
    void operator()(wl_compositor* compositor) const { wl_compositor_destroy(compositor); }
    void operator()(wl_shm* shm) const { wl_shm_destroy(shm); }
    void operator()(xdg_wm_base* wm_base) const { xdg_wm_base_destroy(wm_base); }
    void operator()(wl_seat* seat) const { wl_seat_destroy(seat); }
    void operator()(wl_data_device_manager* manager) const {
      wl_data_device_manager_destroy(manager);
    }
    void operator()(wl_keyboard* keyboard) const;
    void operator()(wl_pointer* pointer) const;
    void operator()(zxdg_decoration_manager_v1* manager) const {
      zxdg_decoration_manager_v1_destroy(manager);
    }
    void operator()(zxdg_toplevel_decoration_v1* decoration) const {
      zxdg_toplevel_decoration_v1_destroy(decoration);
    }
    void operator()(wp_fractional_scale_manager_v1* manager) const {
      wp_fractional_scale_manager_v1_destroy(manager);
    }
    void operator()(wp_fractional_scale_v1* scale) const { wp_fractional_scale_v1_destroy(scale); }
    void operator()(wp_viewporter* viewporter) const { wp_viewporter_destroy(viewporter); }
    void operator()(wp_viewport* viewport) const { wp_viewport_destroy(viewport); }
    void operator()(libdecor* context) const { libdecor_unref(context); }
    void operator()(libdecor_frame* frame) const { libdecor_frame_unref(frame); }
    void operator()(wl_surface* surface) const { wl_surface_destroy(surface); }
    void operator()(xdg_surface* surface) const { xdg_surface_destroy(surface); }
    void operator()(xdg_toplevel* toplevel) const { xdg_toplevel_destroy(toplevel); }
    void operator()(wl_callback* callback) const { wl_callback_destroy(callback); }
  };
  template <typename Handle>
  using Owned = std::unique_ptr<Handle, Destroy>;

  static const wl_registry_listener kRegistryListener;
  static const xdg_wm_base_listener kWmBaseListener;
  static const xdg_surface_listener kSurfaceListener;
  static const xdg_toplevel_listener kToplevelListener;
  static const wl_seat_listener kSeatListener;
  static const wl_keyboard_listener kKeyboardListener;
  static const wl_pointer_listener kPointerListener;
  static const wl_callback_listener kFrameListener;
  static const wl_surface_listener kWlSurfaceListener;
  static const wp_fractional_scale_v1_listener kFractionalScaleListener;
  // libdecor takes these as its own to change.
  static libdecor_interface libdecor_interface_;
  static libdecor_frame_interface libdecor_frame_interface_;

  // Runs a listener's work; what it throws is raised after the dispatch,
  // outside libwayland.
  template <typename Work>
  static void Safely(void* data, Work&& work);
  void Bind(wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version);
  void OpenToplevel(const WindowShape& shape);
  void OpenFramedToplevel(const WindowShape& shape);
  void TakeFrameConfigure(libdecor_frame* frame, libdecor_configuration* configuration);
  void TakeSeat(std::uint32_t capabilities);
  void TakeToplevelSize(int width, int height);
  void TakeConfigure(xdg_surface* surface, std::uint32_t serial);
  void Configured();
  // The scale from the outputs or the compositor's fractional one.
  void TakeScale(int scale120);
  void TellSize();
  int Pixels(int surface_units) const;

  // Reads and dispatches what the compositor sent, waiting at most `wait` for it.
  void Pump(Clock::duration wait);
  template <typename Done>
  void PumpUntil(Done done, Clock::time_point deadline);
  [[noreturn]] void RaiseLost(const char* operation) const;
  void RaiseListenerError();
  // What the compositor sent; waiting in poll on its connection for a message
  // (or a held key's repeat).
  void TakeEvents(bool wait) override;

  void FitBuffers();
  bool Draw(const std::uint16_t* pixels, int width, int height, int pitch);
  void ShowBlack();
  void Show();

  WaylandInput input_{Events()};
  std::exception_ptr listener_error_;
  static std::exception_ptr libdecor_error_;
  WindowShape shape_;
  int width_, height_;       // surface units, as the compositor last configured the window
  int bounds_width_ = 0, bounds_height_ = 0;  // xdg_toplevel's configure bounds
  bool configured_ = false;  // the first configure has come
  int scale120_ = 120;       // pixels per surface unit, in 120ths
  int reported_width_, reported_height_;  // the pixel size the program was last told
  bool scale_stale_ = true;  // the viewport's destination or the buffer scale lags
  bool pointer_inside_ = false;  // over the window's own surface, not its frame
  PixelRect damage_{};        // of the window, not yet shown

  Owned<wl_display> display_;
  Owned<wl_registry> registry_;
  Owned<wl_compositor> compositor_;
  Owned<wl_shm> shm_;
  Owned<xdg_wm_base> wm_base_;
  Owned<wl_seat> seat_;
  Owned<wl_data_device_manager> data_device_manager_;
  std::uint32_t data_device_manager_version_ = 0;
  Owned<wl_keyboard> keyboard_;
  Owned<wl_pointer> pointer_;
  WaylandOutputs outputs_;
  Owned<zxdg_decoration_manager_v1> decoration_manager_;
  Owned<wp_fractional_scale_manager_v1> fractional_scale_manager_;
  Owned<wp_viewporter> viewporter_;
  Owned<libdecor> libdecor_;  // for a frame of the window's own
  Owned<wl_surface> surface_;
  Owned<libdecor_frame> frame_decoration_;
  Owned<xdg_surface> xdg_surface_;
  Owned<xdg_toplevel> toplevel_;
  Owned<zxdg_toplevel_decoration_v1> decoration_;
  Owned<wp_fractional_scale_v1> fractional_scale_;
  Owned<wp_viewport> viewport_;
  std::optional<WaylandDrop> drop_;  // without a data device manager, none
  std::optional<PointerCursor> cursor_;  // a normal window's
  Owned<wl_callback> frame_;   // until the compositor shows the last commit
  std::optional<ShmBuffers> buffers_;
  SurfaceBlit blit_;
};

}  // namespace platform
