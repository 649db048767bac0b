/*
 * Samples every animation at the program's frame rate into clips of part frames, and refuses
 * motion that rigid, turning parts cannot show. SampleClips first adds up frames and work, so that
 * too long a file is refused before any sampling. ClipSampler then turns the node matrices of each
 * moment into one frame per part, checking scale and shear on the way. CheckPlaces last compares
 * the finished clips with the first frame of the first one. Throughout, element i of a frame
 * belongs to element i of the parts.
 */
#include "part_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/errors.h"
#include "gltf_file.h"

namespace marionette::tool::import {
namespace {

// Frames sampled of all animations: two of the longest.
constexpr std::size_t kMostFrames = 2 * (static_cast<std::size_t>(kLongestAnimation * kFramesPerSecond) + 1);

// Nodes and channels evaluated at every sampled frame, summed: a few seconds' work.
constexpr std::size_t kMostSampledWork = std::size_t{1} << 25;

// Relative tolerance of an even, unsheared scale and of a constant size.
constexpr double kShapeTolerance = 1e-4;

// Whether the matrix only turns and scales evenly: then its transpose times itself is the squared
// scale on the diagonal and zero elsewhere. Scales of 1, 1 and 1.1 give 1, 1 and 1.21 with a mean
// of 1.07, far outside the tolerance. A mirrored or flattened matrix fails by its determinant.
bool Similar(const glm::dmat3& m) {
  const glm::dmat3 square = glm::transpose(m) * m;
  const double scale = (square[0][0] + square[1][1] + square[2][2]) / 3;
  if (glm::determinant(m) <= 0) return false;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(square[c][r] - (r == c ? scale : 0)) > kShapeTolerance * scale) return false;
    }
  }
  return true;
}

// Holds references to all it is given, the path included, so these must outlive it. The rest
// transforms are read once, as the measure for every later frame.
class ClipSampler {
 public:
  ClipSampler(const tinygltf::Model& model, const NodeMotion& motion, const std::vector<Part>& parts,
              const std::string& path)
      : model_(model), motion_(motion), parts_(parts), path_(path), rest_(motion.Locals(-1, 0)) {}

  std::vector<PartFrame> FramesAt(int animation, double seconds) const {
    const std::vector<LocalTransform> locals = motion_.Locals(animation, seconds);
    const std::vector<glm::dmat4> worlds = motion_.Worlds(locals);
    std::vector<PartFrame> frames;
    for (const Part& part : parts_) {
      CheckShape(part, locals, worlds);
      frames.push_back(FrameOf(NodeFrame(motion_, locals, worlds, part.node)));
      const glm::dmat3& turn = frames.back().rotation;
      // The columns of the rotation pass the same test as the origin, so a bad turn at a good
      // place is refused too.
      if (!IsPlace(frames.back().origin) || !IsPlace(turn[0]) || !IsPlace(turn[1]) || !IsPlace(turn[2])) {
        throw NodeError(path_, model_, part.node, "its place lies beyond 1e20 metres or nowhere");
      }
    }
    return frames;
  }

 private:
  void CheckShape(const Part& part, const std::vector<LocalTransform>& locals,
                  const std::vector<glm::dmat4>& worlds) const {
    const glm::dvec3 rest = rest_[part.node].scale, now = locals[part.node].scale;
    // The tolerance is relative to the rest scale: for a scale of 1, 1, 1 the difference may be
    // about 0.00017 long. A rest scale of zero allows no change at all.
    if (glm::length(now - rest) > kShapeTolerance * glm::length(rest)) {
      throw NodeError(path_, model_, part.node, "changes size (scale keys); only rigid parts can be imported");
    }
    const int parent = motion_.Parent(part.node);
    // Turning below an uneven scale would change the part's shape from frame to frame, which a
    // rigid mesh cannot follow. Parts without rotation channels are not held to this.
    if (parent >= 0 && motion_.Channels(part.node).rotation && !Similar(glm::dmat3(worlds[parent]))) {
      throw NodeError(path_, model_, parent, "a sheared or unevenly scaled parent of a turning part");
    }
  }

  const tinygltf::Model& model_;
  const NodeMotion& motion_;
  const std::vector<Part>& parts_;
  const std::string& path_;
  std::vector<LocalTransform> rest_;
};

// The transpose serves as the inverse, which holds as long as the parent's rotation is
// orthonormal. The part must have a parent, since its index is used unchecked.
glm::dvec3 PlaceInParent(const std::vector<PartFrame>& frames, const Part& part, std::size_t index) {
  const PartFrame& parent = frames[part.parent];
  return glm::transpose(parent.rotation) * (frames[index].origin - parent.origin);
}

// Whether any part of the clip turns.
bool Turns(const std::vector<Part>& parts, const Clip& clip) {
  for (const std::vector<PartFrame>& frame : clip.frames) {
    for (std::size_t index = 0; index < parts.size(); ++index) {
      // Measured against the clip's own first frame, so a clip that holds one pose throughout does
      // not turn, even if the pose differs from other clips. A small angle moves an axis by about
      // its radians, so the limit is near 0.0001 radian.
      const glm::dmat3 change = frame[index].rotation - clip.frames.front()[index].rotation;
      for (int axis = 0; axis < 3; ++axis) {
        if (glm::length(change[axis]) > kShapeTolerance) return true;
      }
    }
  }
  return false;
}

// How far the part moves from where the first frame of the first clip has it
// (a root in the world, any other part in its parent's frame).
double Farthest(const std::vector<Part>& parts, std::size_t index, const std::vector<PartFrame>& first,
                const Clip& clip) {
  const Part& part = parts[index];
  const bool root = part.parent < 0;
  const glm::dvec3 kept = root ? first[index].origin : PlaceInParent(first, part, index);
  double farthest = 0;
  for (const std::vector<PartFrame>& frame : clip.frames) {
    const glm::dvec3 place = root ? frame[index].origin : PlaceInParent(frame, part, index);
    farthest = std::max(farthest, glm::length(place - kept));
  }
  return farthest;
}

// Refuses a part that slides; warns of a root that moves, and that the
// figure stands still when the played clip moves nothing else.
void CheckPlaces(const tinygltf::Model& model, const std::vector<Part>& parts, const std::vector<Clip>& clips,
                 std::size_t played, double tolerance, const std::string& path, std::vector<std::string>& warnings) {
  const std::vector<PartFrame>& first = clips.front().frames.front();
  for (std::size_t index = 0; index < parts.size(); ++index) {
    double farthest = 0;
    // All clips share one reference frame, so a part that keeps still within each clip but sits
    // elsewhere in another is caught as well.
    for (const Clip& clip : clips) farthest = std::max(farthest, Farthest(parts, index, first, clip));
    if (farthest <= tolerance) continue;
    if (parts[index].parent >= 0) {
      throw NodeError(path, model, parts[index].node,
                      "slides against its parent (translation keys below the root); only turning parts can be imported");
    }
    std::string warning = NodeName(model, parts[index].node) + ": the root moves; its translation was dropped and it is kept in place";
    // Only the played clip decides on this addition: it must move the root itself and turn no
    // part.
    if (!Turns(parts, clips[played]) && Farthest(parts, index, first, clips[played]) > tolerance) {
      warning += "; the played animation \"" + clips[played].name + "\" moves nothing else, so the figure will stand still";
    }
    warnings.push_back(warning);
  }
}

}  // namespace

// The vertical extent of all vertices once placed by the frame. The limits start out crossed, so
// parts without vertices leave high below low and give 0.
double FigureHeight(const std::vector<Part>& parts, const std::vector<PartFrame>& frame) {
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (std::size_t index = 0; index < parts.size(); ++index) {
    for (const PartVertex& vertex : parts[index].vertices) {
      const double y = (frame[index].origin + frame[index].rotation * vertex.position).y;
      low = std::min(low, y), high = std::max(high, y);
    }
  }
  return high > low ? high - low : 0;
}

std::vector<Clip> SampleClips(const tinygltf::Model& model, const NodeMotion& motion,
                              const std::vector<Part>& parts, std::size_t played, double relative_tolerance,
                              const std::string& path, std::vector<std::string>& warnings) {
  const ClipSampler sampler(model, motion, parts, path);
  std::size_t frames = 0, work = 0;
  for (int animation = 0; animation < static_cast<int>(model.animations.size()); ++animation) {
    // Both ends are sampled, hence the extra one: at 25 frames a second, one second makes 26
    // frames. An animation of no length still makes 2. The count has to agree with the sampling
    // loop below.
    const std::size_t more = 1 + std::max<long>(1, std::lround(motion.Duration(animation) * kFramesPerSecond));
    frames += more;
    work += more * (motion.NodeCount() + motion.ChannelCount(animation));
  }
  if (frames > kMostFrames) {
    throw core::FileError(path, "the animations last " + std::to_string(frames) + " frames in all; the import samples at most " +
                                    std::to_string(kMostFrames));
  }
  if (work > kMostSampledWork) {
    throw core::FileError(path, "the animations move too much to sample: " + std::to_string(frames) + " frames of " +
                                    std::to_string(motion.NodeCount()) + " nodes and their channels");
  }
  std::vector<Clip> clips;
  for (int animation = 0; animation < static_cast<int>(model.animations.size()); ++animation) {
    Clip& clip = clips.emplace_back();
    clip.name = model.animations[animation].name;
    const double duration = motion.Duration(animation);
    const auto last = std::max<long>(1, std::lround(duration * kFramesPerSecond));
    for (long frame = 0; frame <= last; ++frame) {
      // Rounding can put the last frame past the end, so the time is capped: at 25 frames a
      // second, 0.99 seconds rounds to frame 25, which is sampled at 0.99 instead of 1.
      clip.frames.push_back(sampler.FramesAt(animation, std::min(duration, frame / kFramesPerSecond)));
    }
  }
  // A file without animations gets its rest pose twice, as many frames as the shortest animation
  // has. This also guarantees the first clip and frame that the next lines read.
  if (clips.empty()) clips.push_back({"rest", {sampler.FramesAt(-1, 0), sampler.FramesAt(-1, 0)}});
  const double tolerance = relative_tolerance * FigureHeight(parts, clips.front().frames.front());
  // A played index past the end falls back to the last clip: 5 among two clips becomes 1.
  CheckPlaces(model, parts, clips, std::min(played, clips.size() - 1), tolerance, path, warnings);
  return clips;
}

}  // namespace marionette::tool::import
