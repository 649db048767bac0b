#pragma once
#include <string>
#include <vector>

#include "model/model_records.h"

namespace marionette::tool {

// Every way in which `model` breaks what the program relies on, each with
// where it is; empty when the program can use it. `model` is run as the demo
// runs it, on copies of its own: the played animation for each of
// kCheckedFrameMs, the split of the split meshes, and the drawing's hand-over
// of every drawn mesh. Module state is neither read nor written.
std::vector<std::string> FindProblems(const ModelRecord& model);

// Reads FILE once and returns its problems: FindProblems', or the one line
// of a file that cannot be read.
std::vector<std::string> FileProblems(const std::string& file);

// Reads FILE and prints its problems, one a line. Returns 0 when there are none.
int RunCheck(const std::string& file);

}  // namespace marionette::tool
