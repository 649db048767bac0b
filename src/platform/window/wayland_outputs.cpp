/*
 * Keeps one Output per bound wl_output global and answers for scale, refresh period and size from
 * them. Listener events fill an Output's fields, and the surface's enter and leave mark it as
 * shown on. Both lead to Changed, which calls back so that the window can ask again. Scale and
 * RefreshPeriod share OfShown, which picks the outputs that count.
 */
#include "platform/window/wayland_outputs.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kFallbackRefreshHz = 60;

}  // namespace

// The listener's data is the single Output, not the whole set. Mode and scale are only stored;
// done ends the batch, and the window is told then.
const wl_output_listener WaylandOutputs::kListener = {
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, const char*, const char*, std::int32_t) {},
    .mode =
        [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
           std::int32_t refresh) {
          if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
          Output& output = *static_cast<Output*>(data);
          output.width = width;
          output.height = height;
          output.millihertz = refresh;
        },
    .done = [](void* data, wl_output*) { static_cast<Output*>(data)->outputs->Changed(); },
    .scale = [](void* data, wl_output*,
                std::int32_t factor) { static_cast<Output*>(data)->scale = std::max(1, factor); },
    .name = nullptr,  // none of these: outputs are bound at version 2
    .description = nullptr,
};

WaylandOutputs::~WaylandOutputs() {
  for (const auto& output : outputs_) wl_output_destroy(output->output);
}

void WaylandOutputs::Bind(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
  if (version < 2) return;  // 2: the scale
  // Held by pointer: the listener keeps the Output's address, which must not move when outputs_
  // grows.
  auto output = std::make_unique<Output>();
  output->name = name;
  output->outputs = this;
  output->output =
      static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
  wl_output_add_listener(output->output, &kListener, output.get());
  outputs_.push_back(std::move(output));
}

void WaylandOutputs::Remove(std::uint32_t name) {
  const auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                                 [name](const auto& output) { return output->name == name; });
  if (gone == outputs_.end()) return;
  // Destroyed before erase frees the Output its listener data points to.
  wl_output_destroy((*gone)->output);
  outputs_.erase(gone);
  Changed();
}

void WaylandOutputs::Enter(wl_output* entered) {
  for (const auto& output : outputs_) {
    if (output->output == entered) output->entered = true;
  }
  Changed();
}

void WaylandOutputs::Leave(wl_output* left) {
  for (const auto& output : outputs_) {
    if (output->output == left) output->entered = false;
  }
  Changed();
}

// The outputs the surface is on, or all before it is on any: `take` of each,
// the largest; `none` without outputs.
template <typename Value, typename Take>
Value WaylandOutputs::OfShown(Value none, Take take) const {
  const bool any_entered = std::any_of(outputs_.begin(), outputs_.end(),
                                       [](const auto& output) { return output->entered; });
  bool found = false;
  Value largest = none;
  for (const auto& output : outputs_) {
    if (any_entered && !output->entered) continue;
    const Value value = take(*output);
    // The first value replaces `none` instead of competing with it: a lone 50 Hz output gives
    // 50000, not the fallback's 60000.
    largest = found ? std::max(largest, value) : value;
    found = true;
  }
  return largest;
}

int WaylandOutputs::Scale() const {
  return OfShown(1, [](const Output& output) { return output.scale; });
}

std::chrono::steady_clock::duration WaylandOutputs::RefreshPeriod() const {
  const std::int32_t millihertz =
      OfShown(kFallbackRefreshHz * 1000, [](const Output& output) {
        return output.millihertz > 0 ? output.millihertz : kFallbackRefreshHz * 1000;
      });
  // 1000 s over thousandths of a hertz is one period: 60000 gives about 16.67 ms.
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::seconds(1000)) / millihertz;
}

WaylandOutputs::Size WaylandOutputs::FirstSize() const {
  if (outputs_.empty()) return {};
  const Output& first = *outputs_.front();
  // The listener keeps a scale at 1 or more, so this cannot divide by 0: 3840 x 2160 at scale 2
  // gives 1920 x 1080.
  return {first.width / first.scale, first.height / first.scale};
}

}  // namespace platform
