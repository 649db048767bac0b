#pragma once
#include <optional>
#include <string_view>

#include "view/viewer.h"

namespace marionette::tool {

// "WxH" with both sides from 1 to the largest surface side; nothing otherwise.
std::optional<DisplaySize> ParseWindowSize(std::string_view text);

// Opens a normal, resizable window of the options' size and runs the viewer
// in it. FILE defaults to the demo's character in the tool's folder. Returns
// the exit status: 0 when closed, 1 after one line on stderr.
int RunView(ViewerOptions options);

}  // namespace marionette::tool
