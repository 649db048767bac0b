// A Wayland client that drags a list of files: a small magenta window whose
// left-button press starts a drag offering text/uri-list with the list given,
// for the viewer's drop test. Ends with status 0 once the drop is done, 1 when
// it is cancelled or the compositor cannot be had.
//   drag_source URI_LIST
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "xdg-shell-client-protocol.h"

namespace {

constexpr int kSide = 160;
// Read as XRGB8888: the top byte is ignored, then red FF, green 00, blue FF.
constexpr std::uint32_t kMagenta = 0xFFFF00FF;

// The state that the listeners share through their data pointer. It lives in main until the
// program ends, so the pointers stay valid during every dispatch. A global that is still null
// after the first roundtrip was not offered.
struct Client {
  std::string list;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wm_base = nullptr;
  wl_seat* seat = nullptr;
  wl_data_device_manager* manager = nullptr;
  wl_data_device* device = nullptr;
  wl_surface* surface = nullptr;
  bool configured = false;
  int status = -1;  // until the drag ends
};

// Runs once for each global the compositor announces and binds those a drag needs, told apart by
// interface name. The version bound also decides which events can arrive, so raising one means
// filling in the null handlers below.
void Bind(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
          std::uint32_t) {
  Client& client = *static_cast<Client*>(data);
  const std::string_view offered(interface);
  if (offered == wl_compositor_interface.name) {
    // Version 4 is the first with wl_surface_damage_buffer, which main calls.
    client.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (offered == wl_shm_interface.name) {
    client.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (offered == xdg_wm_base_interface.name) {
    client.wm_base =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  } else if (offered == wl_seat_interface.name && client.seat == nullptr) {
    // The first seat is kept and later ones are passed over, so the pointer and the data device
    // belong to the same seat.
    client.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 4));
  } else if (offered == wl_data_device_manager_interface.name) {
    // Version 3 brings the drag actions and the dnd_finished event, on which the exit status
    // depends.
    client.manager = static_cast<wl_data_device_manager*>(
        wl_registry_bind(registry, name, &wl_data_device_manager_interface, 3));
  }
}

const wl_registry_listener kRegistry = {
    .global = Bind, .global_remove = [](void*, wl_registry*, std::uint32_t) {}};

// A ping left unanswered would let the compositor take the window for hung.
const xdg_wm_base_listener kWmBase = {
    .ping = [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }};

const xdg_surface_listener kXdgSurface = {
    .configure = [](void* data, xdg_surface* surface, std::uint32_t serial) {
      // The acknowledgement has to come before the commit that attaches the buffer; main waits for
      // the flag to do that.
      xdg_surface_ack_configure(surface, serial);
      static_cast<Client*>(data)->configured = true;
    }};

// Suggested sizes and close requests are ignored: the window keeps its size and stays until the
// drag ends. The null events came after version 1 of xdg_wm_base, the version bound, so they are
// not sent.
const xdg_toplevel_listener kToplevel = {
    .configure = [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    .close = [](void*, xdg_toplevel*) {},
    .configure_bounds = nullptr,
    .wm_capabilities = nullptr};

// Answers the compositor during the drag; setting status is what ends main's last loop. The drop
// itself leaves status alone, since the target may still have to read the list, and dnd_finished
// comes once it is done.
const wl_data_source_listener kSource = {
    .target = [](void*, wl_data_source*, const char*) {},
    .send =
        [](void* data, wl_data_source*, const char*, std::int32_t fd) {
          const std::string& list = static_cast<Client*>(data)->list;
          if (write(fd, list.data(), list.size()) < 0) std::perror("write");
          // The reader learns from the closed descriptor that the list is complete.
          close(fd);
        },
    .cancelled = [](void* data, wl_data_source*) { static_cast<Client*>(data)->status = 1; },
    .dnd_drop_performed = [](void*, wl_data_source*) {},
    .dnd_finished = [](void* data, wl_data_source*) { static_cast<Client*>(data)->status = 0; },
    .action = [](void*, wl_data_source*, std::uint32_t) {}};

// The serial must be that of the button press, or the compositor may ignore the request. The type
// and the action are set before the drag starts, as the protocol demands for the action.
void StartDrag(Client& client, std::uint32_t serial) {
  wl_data_source* source = wl_data_device_manager_create_data_source(client.manager);
  wl_data_source_add_listener(source, &kSource, &client);
  wl_data_source_offer(source, "text/uri-list");
  wl_data_source_set_actions(source, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY);
  wl_data_device_start_drag(client.device, source, client.surface, nullptr, serial);
}

// The seat is bound at version 4 and the events left null came later, so they are never called.
const wl_pointer_listener kPointer = {
    .enter = [](void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {},
    .leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
    .motion = [](void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
    .button =
        [](void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button,
           std::uint32_t state) {
          if (button == BTN_LEFT && state == WL_POINTER_BUTTON_STATE_PRESSED) {
            StartDrag(*static_cast<Client*>(data), serial);
          }
        },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = nullptr,
    .axis_source = nullptr,
    .axis_stop = nullptr,
    .axis_discrete = nullptr,
    .axis_value120 = nullptr};

// Makes the window's picture in memory shared with the compositor: a stride of 160 * 4 = 640
// bytes, 640 * 160 = 102400 in all. Gives null when that memory cannot be had.
wl_buffer* MagentaBuffer(wl_shm* shm) {
  const int stride = kSide * 4, size = stride * kSide;
  const int fd = memfd_create("drag-source", MFD_CLOEXEC);
  // A new memfd is empty, and writing to a mapping beyond its end would kill the program.
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return nullptr;
  auto* pixel = static_cast<std::uint32_t*>(pixels);
  for (int i = 0; i < kSide * kSide; ++i) pixel[i] = kMagenta;
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, kSide, kSide, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and libwayland has duplicated the descriptor for
  // sending, so both can go now.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: drag_source URI_LIST\n");
    return 2;
  }
  Client client;
  client.list = argv[1];
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return 1;
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &client);
  // Waits until the compositor has answered everything sent so far, so Bind has seen the globals
  // before they are checked.
  wl_display_roundtrip(display);
  if (!client.compositor || !client.shm || !client.wm_base || !client.seat || !client.manager) {
    std::fprintf(stderr, "drag_source: the compositor lacks what a drag needs\n");
    return 1;
  }
  xdg_wm_base_add_listener(client.wm_base, &kWmBase, nullptr);
  client.device = wl_data_device_manager_get_data_device(client.manager, client.seat);
  wl_pointer_add_listener(wl_seat_get_pointer(client.seat), &kPointer, &client);
  client.surface = wl_compositor_create_surface(client.compositor);
  xdg_surface* shell_surface = xdg_wm_base_get_xdg_surface(client.wm_base, client.surface);
  xdg_surface_add_listener(shell_surface, &kXdgSurface, &client);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(shell_surface);
  xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
  xdg_toplevel_set_title(toplevel, "drag source");
  // This commit carries no buffer: it asks for the first configure, and attaching a buffer before
  // that is a protocol error.
  wl_surface_commit(client.surface);
  // Dispatch sends pending requests and blocks for events; a negative result means the connection
  // is lost and ends the wait.
  while (!client.configured && wl_display_dispatch(display) >= 0) {
  }
  wl_surface_attach(client.surface, MagentaBuffer(client.shm), 0, 0);
  wl_surface_damage_buffer(client.surface, 0, 0, kSide, kSide);
  wl_surface_commit(client.surface);
  while (client.status < 0 && wl_display_dispatch(display) >= 0) {
  }
  // A status still at -1 means the connection broke before the drag ended, which counts as
  // failure.
  return client.status < 0 ? 1 : client.status;
}
