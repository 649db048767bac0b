#pragma once
#include <string>
#include <vector>

#include "model/model_records.h"

namespace marionette::tool {

// Every way in which `model` breaks what the program relies on, each with
// where it is; empty when the program can use it.
std::vector<std::string> FindProblems(const ModelRecord& model);

// Reads FILE and prints its problems, one a line. Returns 0 when there are none.
int RunCheck(const std::string& file);

}  // namespace marionette::tool
