#pragma once
#include <optional>
#include <string_view>

#include "view/viewer.h"

namespace marionette::tool {

// "WxH" with both sides from 1 to the largest surface side; nothing otherwise.
std::optional<DisplaySize> ParseWindowSize(std::string_view text);

// Opens a normal, resizable window of the options' size and runs the viewer
// in it. FILE defaults to the demo's character in the program's folder
// (ProgramFolder). Returns 0 when closed; an error that ends the viewer goes
// on up.
int RunView(ViewerOptions options);

}  // namespace marionette::tool
