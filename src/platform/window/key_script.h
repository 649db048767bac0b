#pragma once
// Scripted key presses for offscreen runs: a comma list of `A-B:KEY` or
// `F:KEY` (`F-F:KEY`), KEY one of left, right, up, down, space, escape. The
// key goes down in frame A and up in frame B + 1; frames count from 1.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptedPress {
  std::int32_t first_frame = 1;
  std::int32_t last_frame = 1;
  std::int16_t key_code = 0;  // virtual-key code

  friend bool operator==(const ScriptedPress&, const ScriptedPress&) = default;
};

using KeyScript = std::vector<ScriptedPress>;

// An empty text is an empty script. A malformed one raises core::PlatformError
// ("key script") naming the item and what is wrong with it.
KeyScript ParseKeyScript(std::string_view text);

}  // namespace platform
