#pragma once
#include <string>
#include <vector>

#include "model/model_records.h"

namespace marionette::tool {

// Every way in which `model` breaks what the program relies on, each with
// where it is; empty when the program can use it. A copy of `model` (which
// may be slot 1's own) goes into model slot 1 and is run as the demo runs it:
// the played animation for each of kCheckedFrameMs in playback slot 1, the
// split of the split meshes, and the drawing's hand-over of every drawn mesh.
std::vector<std::string> FindProblems(const ModelRecord& model);

// Reads FILE into model slot 1 and returns its problems: FindProblems', or
// the one line of a file that cannot be read. Resets nothing else.
std::vector<std::string> FileProblems(const std::string& file);

// Reads FILE and prints its problems, one a line. Returns 0 when there are none.
int RunCheck(const std::string& file);

}  // namespace marionette::tool
