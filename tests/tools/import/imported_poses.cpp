/*
 * Measures how far an imported character strays from its glTF fixture while the program plays it.
 * WorstPoseError first works out the lift that stands the played animation on the ground, then
 * compares joints and vertices at each frame that PlaySteadyLoop reports, with the fixture's
 * points brought into model space by the tool's own FromGltf. Both sides are read during playback
 * from the shared Models and PlayStates, so the callback must not load another model into that
 * slot.
 */
#include "imported_poses.h"

#include <algorithm>
#include <limits>

#include "gltf_axes.h"
#include "maths/mmaths.h"
#include "render/character_transforms.h"

namespace marionette::testing {
namespace {

using tool::gltf::FromGltf;

// Points are row vectors: the matrix's fourth row is the translation, and At counts from 1 while
// glm counts from 0.
glm::dvec3 Apply(const glm::dvec3& p, const D3DMATRIX& m) {
  glm::dvec3 out;
  for (int c = 1; c <= 3; ++c) out[c - 1] = p.x * m.At(1, c) + p.y * m.At(2, c) + p.z * m.At(3, c) + m.At(4, c);
  return out;
}

glm::dvec3 Model(const glm::dvec3& g, double metres, double lift) {
  const D3DVECTOR p = FromGltf({g.x, g.y, g.z}, metres);
  return {p.x, p.y + lift, p.z};
}

D3DMATRIX Placement() {
  D3DMATRIX identity;
  MatIdentity(identity);
  return PlaceInWorld(identity, D3DVECTOR{}, 0);
}

// How far the lowest vertex of the animation is to be lifted onto the ground.
double Lift(const GltfFixture& fixture, int animation, double metres) {
  double lowest = std::numeric_limits<double>::max();
  for (int frame = 0; frame < fixture.Frames(animation); ++frame) {
    for (const std::string& part : fixture.Parts()) {
      for (const glm::dvec3& v : fixture.PartVertices(animation, frame, part)) lowest = std::min(lowest, Model(v, metres, 0).y);
    }
  }
  const D3DMATRIX place = Placement();
  // Ground is where y * _22 + _42 = 0, so y = -_42 / _22. With _22 = 0.2 and _42 = -2 that is 10,
  // and a lowest vertex at 4 needs a lift of 6.
  return -place._42 / place._22 - lowest;
}

int NodeNamed(const GltfFixture& fixture, const std::string& name) {
  const auto& nodes = fixture.Model().nodes;
  for (std::size_t node = 0; node < nodes.size(); ++node) {
    if (nodes[node].name == name) return static_cast<int>(node);
  }
  return -1;
}

}  // namespace

double FixtureHeight(const GltfFixture& fixture) {
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (const std::string& part : fixture.Parts()) {
    for (const glm::dvec3& v : fixture.PartVertices(-1, 0, part)) low = std::min(low, v.y), high = std::max(high, v.y);
  }
  return high - low;
}

double WorstPoseError(const GltfFixture& fixture, int animation, int played, const std::string& file,
                      std::int16_t number, double metres) {
  const double lift = Lift(fixture, played, metres);
  const D3DMATRIX place = Placement();
  double worst = 0;
  int frames = 0;
  PlaySteadyLoop(file, number, [&](int frame) {
    ++frames;
    const ModelRecord& model = Models[kCharacterSlot];
    for (std::int16_t bone = 1; bone <= model.BoneCount; ++bone) {
      const SkeletonBone& record = model.Bones[bone];
      const PoseEntry& pose = PlayStates[kCharacterSlot].Pose[bone];
      // File frames count from 1 and fixture frames from 0; a frame past the fixture's end is held
      // to its last.
      const int fixture_frame = std::min(frame - 1, fixture.Frames(animation) - 1);
      const int node = NodeNamed(fixture, record.Label);
      const glm::dvec3 joint = Model(glm::dvec3(fixture.World(animation, fixture_frame, node)[3]), metres, lift);
      worst = std::max(worst, glm::length(glm::dvec3(pose.Pos.x, pose.Pos.y, pose.Pos.z) - joint));
      const D3DMATRIX world = BoneWorldMatrix(record, pose, D3DVECTOR{}, 0);
      const std::vector<glm::dvec3> expected = fixture.PartVertices(animation, fixture_frame, record.Label);
      const MeshRecord& mesh = model.Meshes[record.MeshIndex];
      for (std::size_t v = 0; v < expected.size(); ++v) {
        const D3DLVERTEX& drawn = mesh.Vertices[static_cast<std::int64_t>(v)];
        const glm::dvec3 at = Apply({drawn.x, drawn.y, drawn.z}, world);
        // World units are a fifth of model units.
        worst = std::max(worst, glm::length(at - Apply(Model(expected[v], metres, lift), place)) / place._22);
      }
    }
  });
  // Without a single frame compared, 0 would look like a perfect match; infinity fails every
  // tolerance.
  if (frames == 0) return std::numeric_limits<double>::infinity();
  return worst * metres / FixtureHeight(fixture);
}

}  // namespace marionette::testing
