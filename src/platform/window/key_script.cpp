/*
 * Turns a comma-separated text into a list of key presses, throwing on the first item it cannot
 * accept. Each item is split at its first colon into frames and key, and the frames at their first
 * dash. Failures go through one helper that quotes the whole item. Presses keep the order of the
 * text; repeated or overlapping ones stay as separate entries.
 */
#include "platform/window/key_script.h"

#include <array>
#include <charconv>
#include <limits>
#include <string>
#include <utility>

#include "core/errors.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

constexpr std::array<std::pair<std::string_view, std::int16_t>, 6> kKeyNames{{
    {"left", VK_LEFT},
    {"right", VK_RIGHT},
    {"up", VK_UP},
    {"down", VK_DOWN},
    {"space", VK_SPACE},
    {"escape", VK_ESCAPE},
}};

// The key goes up in frame last + 1, which must still be a frame number.
constexpr std::int32_t kLastFrameLimit = std::numeric_limits<std::int32_t>::max() - 1;

[[noreturn]] void Reject(std::string_view item, const std::string& reason) {
  throw core::PlatformError("key script", "\"" + std::string(item) + "\": " + reason);
}

std::int32_t ParseFrame(std::string_view item, std::string_view digits) {
  // Parsed in 64 bits so that 3000000000 reaches the range check below and gets its message, not
  // the one for bad digits.
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars would take a leading minus: in "5--7:up" the second number arrives here as "-7".
  const bool all_digits = !digits.empty() && digits.front() != '-' && digits.front() != '+';
  if (!all_digits || error != std::errc{} || end != digits.data() + digits.size()) {
    Reject(item, "\"" + std::string(digits) + "\" is not a frame number");
  }
  if (value < 1 || value > kLastFrameLimit) {
    Reject(item,
           "frame " + std::string(digits) + " is outside 1 to " + std::to_string(kLastFrameLimit));
  }
  return static_cast<std::int32_t>(value);
}

std::int16_t ParseKey(std::string_view item, std::string_view name) {
  for (const auto& [known, code] : kKeyNames) {
    if (name == known) return code;
  }
  Reject(item,
         "unknown key \"" + std::string(name) + "\" (left, right, up, down, space or escape)");
}

ScriptedPress ParseItem(std::string_view item) {
  const auto colon = item.find(':');
  if (colon == std::string_view::npos) Reject(item, "expected FRAME:KEY or FIRST-LAST:KEY");
  const std::string_view frames = item.substr(0, colon);
  ScriptedPress press;
  press.key_code = ParseKey(item, item.substr(colon + 1));
  const auto dash = frames.find('-');
  // Without a dash, substr(0, npos) is the whole text, so "7" gives frames 7 to 7.
  press.first_frame = ParseFrame(item, frames.substr(0, dash));
  press.last_frame = dash == std::string_view::npos ? press.first_frame
                                                    : ParseFrame(item, frames.substr(dash + 1));
  if (press.last_frame < press.first_frame) Reject(item, "the last frame is before the first");
  return press;
}

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
  KeyScript script;
  if (text.empty()) return script;
  // A trailing comma leaves an empty last item, which ParseItem rejects for want of a colon.
  for (;;) {
    const auto comma = text.find(',');
    script.push_back(ParseItem(text.substr(0, comma)));
    if (comma == std::string_view::npos) return script;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace platform
