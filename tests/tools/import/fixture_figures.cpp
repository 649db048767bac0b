/*
 * Builds small glTF figures in memory, gives their joints rotation keys, and runs the import tool
 * on the written file. Swing makes each key track out of Turn, and the figure functions hand those
 * tracks to a GltfFixture with the node numbers that Node returned. A parent therefore has to be
 * added before its children, and an animation before its keys.
 */
#include "fixture_figures.h"

#include <cmath>

namespace marionette::testing {

glm::dquat Turn(double degrees, const glm::dvec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// The sine is spread over frames - 1 steps, so `frames` must be at least 2. Five frames with
// amplitude 10 and phase 0 give 0, 10, 0, -10 and 0 degrees.
std::vector<glm::dquat> Swing(int frames, double amplitude, const glm::dvec3& axis, double phase,
                              const glm::dquat& base) {
  std::vector<glm::dquat> keys;
  for (int f = 0; f < frames; ++f) {
    // The turn stands to the right of `base`, so the axis is read in the frame that `base` has
    // already turned.
    keys.push_back(base * Turn(amplitude * std::sin(2 * M_PI * f / (frames - 1) + phase), axis));
  }
  return keys;
}

ToolRun Import(GltfFixture& fixture, const TempFolder& folder, const std::vector<std::string>& options) {
  fixture.Write(folder / "figure.glb");
  std::vector<std::string> args{"import", folder / "figure.glb", "--out", folder / "out"};
  args.insert(args.end(), options.begin(), options.end());
  return RunTool(MARIONETTE_TOOL, args);
}

GltfFixture Chain() {
  GltfFixture f;
  const int base = f.Node("base", -1, {0, 1, 0});
  f.Box(base, "base", {0, 0, 0}, {0.2, 0.1, 0.2});
  const int upper = f.Node("upper", base, {0, 0.1, 0});
  f.Box(upper, "upper", {0, 0.2, 0}, {0.05, 0.2, 0.05});
  const int lower = f.Node("lower", upper, {0, 0.4, 0});
  const int lower_mesh = f.Node("lower mesh", lower, {0, 0.15, 0}, Turn(10, {0, 0, 1}));
  f.Box(lower_mesh, "lower", {0, 0, 0}, {0.04, 0.15, 0.04});
  const int tip = f.Node("tip", lower, {0, 0.3, 0});
  f.Box(tip, "tip", {0.1, 0, 0}, {0.1, 0.02, 0.03});
  const int swing = f.Animation("swing");
  f.Rotations(swing, upper, Swing(21, 50, {0.3, 0, 1}));
  f.Rotations(swing, lower, Swing(21, 70, {1, 0.2, 0}, 1.0));
  f.Rotations(swing, tip, Swing(21, 10, {0, 1, 0}, 0.5, Turn(90, {0, 1, 0})));
  return f;
}

GltfFixture Figure() {
  GltfFixture f;
  const int skin = f.Image(16, 16), face = f.Image(8, 8), shoe = f.Image(4, 4);
  const int pelvis = f.Node("pelvis", -1, {0, 0.9, 0});
  f.Box(pelvis, "pelvis", {0, 0.2, 0}, {0.15, 0.25, 0.1}, skin);
  const int head = f.Node("head", pelvis, {0, 0.5, 0});
  f.Box(head, "head", {0, 0.1, 0}, {0.1, 0.1, 0.1}, face, {0.9, 0.8, 0.7, 1});
  const int walk = f.Animation("walk");
  const int idle = f.Animation("idle");
  f.Rotations(walk, head, Swing(26, 15, {0, 1, 0}));
  f.Rotations(idle, head, Swing(11, 5, {1, 0, 0}));
  for (int limb = 0; limb < 4; ++limb) {
    const bool leg = limb < 2;
    const double side = limb % 2 == 0 ? 1 : -1;
    int parent = pelvis;
    glm::dvec3 at = leg ? glm::dvec3(0.1 * side, 0, 0) : glm::dvec3(0.2 * side, 0.4, 0);
    for (int segment = 0; segment < 3; ++segment) {
      const std::string name = std::string(leg ? "leg " : "arm ") + std::to_string(limb) + "." + std::to_string(segment);
      const int node = f.Node(name, parent, at);
      const bool end = segment == 2;
      f.Box(node, name, {0, end ? -0.02 : -0.2, end ? 0.05 : 0}, {0.05, end ? 0.02 : 0.2, end ? 0.1 : 0.05},
            end ? shoe : skin, {1, 1 - 0.1 * segment, 1, 1});
      // Limbs follow each other a quarter cycle apart, and each segment runs one radian ahead of
      // its parent: limb 1, segment 2 starts at pi/2 + 2, about 3.57.
      f.Rotations(walk, node, Swing(26, leg ? 30 : 20, {1, 0, 0.1 * side}, limb * M_PI / 2 + segment));
      parent = node;
      at = {0, -0.4, 0};
    }
  }
  return f;
}

GltfFixture RigidSkin(bool blend) {
  GltfFixture f;
  const int hip = f.Node("hip", -1, {0, 1, 0});
  const int knee = f.Node("knee", hip, {0, -0.4, 0});
  const int ankle = f.Node("ankle", knee, {0, -0.4, 0.1}, Turn(30, {0, 1, 0}));
  // The box centres are in the figure's space, not the joints': the joints rest at heights 1, 0.6
  // and 0.2, so 0.8 and 0.4 lie halfway between them.
  f.SkinnedBoxes({hip, knee, ankle}, {{0, 0.8, 0}, {0, 0.4, 0}, {0, 0.05, 0.1}}, 0.05, blend);
  const int step = f.Animation("step");
  f.Rotations(step, hip, Swing(16, 20, {1, 0, 0}));
  f.Rotations(step, knee, Swing(16, 40, {1, 0, 0}, 1));
  // A key replaces the node's rotation, so the ankle's rest turn of 30 degrees is repeated as the
  // base.
  f.Rotations(step, ankle, Swing(16, 25, {0, 0, 1}, 2, Turn(30, {0, 1, 0})));
  return f;
}

GltfFixture Parts(int roots, int children) {
  GltfFixture f;
  for (int r = 0; r < roots; ++r) {
    const int root = f.Node("root " + std::to_string(r), -1, {r, 0, 0});
    f.Box(root, "root " + std::to_string(r), {0, 0, 0}, glm::dvec3(0.2));
    for (int c = 0; c < (r == 0 ? children : 0); ++c) {
      const int child = f.Node("child " + std::to_string(c), root, {0, 0.3 * (c + 1), 0});
      f.Box(child, "child " + std::to_string(c), {0, 0, 0}, glm::dvec3(0.1));
      // The first child creates the animation and later ones reuse number 0, so without children
      // the fixture has no animation at all.
      f.Rotations(f.Model().animations.empty() ? f.Animation("a") : 0, child, Swing(5, 10, {1, 0, 0}));
    }
  }
  return f;
}

}  // namespace marionette::testing
