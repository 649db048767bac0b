#pragma once
// The rules the program holds a character model to: what its start, its
// frames and its drawing rely on. `marionette-tool check` prints every
// problem; the demo refuses, before its first frame, a model with a problem
// that would stop it.
#include <optional>
#include <string>
#include <vector>

#include "model/model_records.h"

namespace marionette {

// Every way in which `model` breaks what the program relies on, each with
// where it is; empty when the program can use it. `model` is run as the demo
// runs it, on copies of its own: the played animation for each of
// kCheckedFrameMs, the split of the split meshes, and the drawing's hand-over
// of every drawn mesh. Module state is neither read nor written.
std::vector<std::string> FindProblems(const ModelRecord& model);

// The first of FindProblems' problems that stops the demo whatever its frame
// time on a display that keeps up: every problem but those of the run at
// 1000 ms frames alone. None when the demo runs `model`.
std::optional<std::string> StoppingProblem(const ModelRecord& model);

// The first problem of the skeleton (the bone count, the bone list, each
// parent), which stops every posing of `model` at its first pose.
std::optional<std::string> SkeletonProblem(const ModelRecord& model);

// Raises FileError naming `path` with StoppingProblem's words, when it finds one.
void RequireRunnable(const ModelRecord& model, const std::string& path);

}  // namespace marionette
