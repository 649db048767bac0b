#pragma once
// Files dragged on to a Wayland window: the seat's data device accepts offers
// of text/uri-list, and a drop's list, read through a pipe, is queued as one
// DropEvent per local file (uri_list.h), as SDL's window gives them.
#include <wayland-client.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/window_events.h"

namespace platform {

class WaylandDrop {
 public:
  WaylandDrop(wl_display* display, wl_data_device_manager* manager, std::uint32_t manager_version,
              wl_seat* seat, WindowEventQueue& queue);
  ~WaylandDrop();
  WaylandDrop(const WaylandDrop&) = delete;
  WaylandDrop& operator=(const WaylandDrop&) = delete;

 private:
  static const wl_data_device_listener kDeviceListener;
  static const wl_data_offer_listener kOfferListener;

  void Take(wl_data_offer* offer);
  void Enter(std::uint32_t serial, wl_data_offer* offer);
  void Forget(wl_data_offer*& offer);
  void Drop();
  std::string ReceiveUriList();

  wl_display* display_;
  std::uint32_t version_;
  WindowEventQueue& queue_;
  wl_data_device* device_;
  std::vector<wl_data_offer*> uri_lists_;  // the offers that have text/uri-list
  wl_data_offer* dragged_ = nullptr;       // over the window
  wl_data_offer* selection_ = nullptr;     // the clipboard's, unused
};

}  // namespace platform
