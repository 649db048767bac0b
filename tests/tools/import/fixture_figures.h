#pragma once
// The glTF figures the import's tests share, and the import run on them.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "export_command.h"
#include "gltf_fixture.h"
#include "run_tool.h"
#include "temp_folder.h"

namespace marionette::testing {

inline constexpr double kTolerance = 2e-3;  // of the figure's height
inline constexpr double kMetres = tool::gltf::kDefaultMetresPerUnit;

glm::dquat Turn(double degrees, const glm::dvec3& axis);

// A loop of `frames` keys swinging by `amplitude` about `axis`, back at the start at the end.
std::vector<glm::dquat> Swing(int frames, double amplitude, const glm::dvec3& axis, double phase = 0,
                              const glm::dquat& base = glm::dquat(1, 0, 0, 0));

// Writes the fixture as FOLDER/figure.glb and imports it into FOLDER/out.
ToolRun Import(GltfFixture& fixture, const TempFolder& folder, const std::vector<std::string>& options = {});

// base, upper (turning about z and x), lower (about x, its box on a still
// child node), and a tip held near the pole (y turned by 80 to 100 degrees).
GltfFixture Chain();
// Fourteen parts: a root, a head, and four limbs of three; pictures on most;
// two animations, the walk first in the file.
GltfFixture Figure();
// A root joint and a chain of two, skinned rigidly: each box hangs from one
// joint; `blend` gives one vertex two joints.
GltfFixture RigidSkin(bool blend = false);
// `roots` still boxes side by side, the first with `children` turning boxes above it.
GltfFixture Parts(int roots, int children);

// A fixture the import takes: it passes check and moves as the glTF at whole
// frames (import_test.cpp); its cases sit beside the features they show.
struct Accepted {
  const char* name;
  std::function<GltfFixture()> make;
  std::vector<std::string> options;
  int played;  // the fixture's animation that plays as animation 2
};

class ImportAccepts : public ::testing::TestWithParam<Accepted> {};

}  // namespace marionette::testing
