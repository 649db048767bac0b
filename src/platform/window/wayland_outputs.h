#pragma once
// The compositor's outputs as a window needs them: each one's scale, refresh
// rate and size, and which of them the window's surface is on.
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class WaylandOutputs {
 public:
  WaylandOutputs() = default;
  ~WaylandOutputs();
  WaylandOutputs(const WaylandOutputs&) = delete;
  WaylandOutputs& operator=(const WaylandOutputs&) = delete;

  // A wl_output global; `changed` runs whenever what the window sees of the
  // outputs may have changed.
  void Bind(wl_registry* registry, std::uint32_t name, std::uint32_t version);
  void Remove(std::uint32_t name);
  void SetChanged(void (*changed)(void*), void* data) {
    changed_ = changed;
    changed_data_ = data;
  }

  // wl_surface's enter and leave.
  void Enter(wl_output* output);
  void Leave(wl_output* output);

  // The largest integer scale of the outputs the surface is on (before it is
  // on any, of all outputs); 1 without outputs.
  int Scale() const;
  // One refresh of the fastest output the surface is on (of all, before it
  // is on any); 60 Hz when no output says.
  std::chrono::steady_clock::duration RefreshPeriod() const;
  // The first output's size in surface units (its pixels over its scale);
  // 0 x 0 without one.
  struct Size {
    int width = 0, height = 0;
  };
  Size FirstSize() const;

 private:
  struct Output {
    std::uint32_t name = 0;
    wl_output* output = nullptr;
    int scale = 1;
    int width = 0, height = 0;   // the current mode's pixels
    std::int32_t millihertz = 0;  // its refresh rate
    bool entered = false;
    WaylandOutputs* outputs = nullptr;
  };
  static const wl_output_listener kListener;

  template <typename Value, typename Take>
  Value OfShown(Value none, Take take) const;
  void Changed() const {
    if (changed_ != nullptr) changed_(changed_data_);
  }

  std::vector<std::unique_ptr<Output>> outputs_;
  void (*changed_)(void*) = nullptr;
  void* changed_data_ = nullptr;
};

}  // namespace platform
