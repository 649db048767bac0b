/*
 * Follows the offers that a seat's data device announces and turns a dropped one into queued
 * events. An offer is first listened to for its types, then comes back as the dragged one or as
 * the selection, and Forget destroys it. Enter tells the other side whether the drag is welcome.
 * Drop reads the list through a pipe, holding up event dispatch for about a second at the longest,
 * and queues the paths found in it.
 */
#include "platform/window/wayland_drop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

#include "platform/window/uri_list.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUriList = "text/uri-list";
// The dragging program writes the list; one that stalls loses its drop.
constexpr auto kLongestRead = std::chrono::seconds(1);

WaylandDrop& DropOf(void* data) { return *static_cast<WaylandDrop*>(data); }

std::string ThisHost() {
  std::array<char, 256> name{};
  // One byte less than the zeroed array, so the name ends in a zero even when it is cut short.
  if (gethostname(name.data(), name.size() - 1) != 0) return {};
  return name.data();
}

}  // namespace

const wl_data_device_listener WaylandDrop::kDeviceListener = {
    .data_offer = [](void* data, wl_data_device*,
                     wl_data_offer* offer) { DropOf(data).Take(offer); },
    .enter =
        [](void* data, wl_data_device*, std::uint32_t serial, wl_surface*, wl_fixed_t, wl_fixed_t,
           wl_data_offer* offer) { DropOf(data).Enter(serial, offer); },
    .leave = [](void* data, wl_data_device*) { DropOf(data).Forget(DropOf(data).dragged_); },
    .motion = [](void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
    .drop = [](void* data, wl_data_device*) { DropOf(data).Drop(); },
    .selection =
        [](void* data, wl_data_device*, wl_data_offer* offer) {
          WaylandDrop& drop = DropOf(data);
          // The new selection, null for an empty clipboard, replaces an offer that is ours to
          // destroy.
          drop.Forget(drop.selection_);
          drop.selection_ = offer;
        },
};

const wl_data_offer_listener WaylandDrop::kOfferListener = {
    .offer =
        [](void* data, wl_data_offer* offer, const char* mime_type) {
          if (std::string_view(mime_type) == kUriList) DropOf(data).uri_lists_.push_back(offer);
        },
    .source_actions = [](void*, wl_data_offer*, std::uint32_t) {},
    .action = [](void*, wl_data_offer*, std::uint32_t) {},
};

WaylandDrop::WaylandDrop(wl_display* display, wl_data_device_manager* manager,
                         std::uint32_t manager_version, wl_seat* seat, WindowEventQueue& queue)
    : display_(display),
      version_(manager_version),
      queue_(queue),
      device_(wl_data_device_manager_get_data_device(manager, seat)) {
  wl_data_device_add_listener(device_, &kDeviceListener, this);
}

WaylandDrop::~WaylandDrop() {
  // The offers go while the device that announced them still exists.
  Forget(dragged_);
  Forget(selection_);
  if (version_ >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
    wl_data_device_release(device_);
  } else {
    wl_data_device_destroy(device_);
  }
}

void WaylandDrop::Take(wl_data_offer* offer) {
  wl_data_offer_add_listener(offer, &kOfferListener, this);
}

// Only a list of files is taken, as a copy.
void WaylandDrop::Enter(std::uint32_t serial, wl_data_offer* offer) {
  Forget(dragged_);
  dragged_ = offer;
  if (offer == nullptr) return;
  const bool files = std::find(uri_lists_.begin(), uri_lists_.end(), offer) != uri_lists_.end();
  // An offer's types are announced before it enters, so the search above is complete; a null type
  // refuses the drag.
  wl_data_offer_accept(offer, serial, files ? kUriList : nullptr);
  if (version_ >= WL_DATA_OFFER_SET_ACTIONS_SINCE_VERSION) {
    const std::uint32_t copy = files ? WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY : 0;
    wl_data_offer_set_actions(offer, copy, copy);
  }
}

void WaylandDrop::Forget(wl_data_offer*& offer) {
  if (offer == nullptr) return;
  // A later offer may get the same address and would pass for a file list if the old pointer
  // stayed here.
  std::erase(uri_lists_, offer);
  wl_data_offer_destroy(offer);
  offer = nullptr;
}

void WaylandDrop::Drop() {
  if (dragged_ == nullptr) return;
  if (std::find(uri_lists_.begin(), uri_lists_.end(), dragged_) != uri_lists_.end()) {
    const std::string list = ReceiveUriList();
    // Finishing ends the transfer, so it comes after the read and before Forget destroys the
    // offer.
    if (version_ >= WL_DATA_OFFER_FINISH_SINCE_VERSION) wl_data_offer_finish(dragged_);
    for (std::string& path : FilePathsOfUriList(list, ThisHost())) {
      queue_.push_back(DropEvent{std::move(path)});
    }
  }
  Forget(dragged_);
}

// What the dragging program writes, until it closes the pipe; a list that
// cannot be had is an empty one (no drop).
std::string WaylandDrop::ReceiveUriList() {
  std::array<int, 2> pipe_ends{};
  if (pipe2(pipe_ends.data(), O_CLOEXEC) != 0) return {};
  wl_data_offer_receive(dragged_, kUriList, pipe_ends[1]);
  // libwayland keeps its own duplicate for the request. With this one left open, read would not
  // see the end when the writer closes its side.
  close(pipe_ends[1]);
  // The request must go out before the wait: the other program starts writing when it gets it.
  wl_display_flush(display_);
  std::string list;
  std::array<char, 4096> chunk{};
  const Clock::time_point deadline = Clock::now() + kLongestRead;
  bool whole = false;  // the writer closed its end
  for (;;) {
    // Rounded up, so 0.4 ms left polls for 1 ms and not for 0. One deadline covers all the chunks
    // together.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{pipe_ends[0], POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t got = read(pipe_ends[0], chunk.data(), chunk.size());
    whole = got == 0;
    if (got <= 0) break;
    list.append(chunk.data(), static_cast<std::size_t>(got));
  }
  // After a timeout or a read error the list may stop in the middle of a path, so the part
  // received is dropped.
  if (!whole) list.clear();
  close(pipe_ends[0]);
  return list;
}

}  // namespace platform
