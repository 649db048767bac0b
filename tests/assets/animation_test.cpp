// The generated animations as the frame loop plays them: started at time 0,
// then stepped by 0.4 frames (16 ms frames), over the first partial cycle and
// two whole ones after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "anim/update_animation.h"
#include "core/numbers.h"
#include "generated_assets.h"
#include "model/start_animation.h"
#include "render/character_transforms.h"

namespace marionette {
namespace {

constexpr float kStep = 0.4f;
constexpr double kSoleHeight = -150;
constexpr double kWorldScale = 0.2, kLift = 30;
constexpr double kRounding = 0.01;  // of the 32-bit transforms, in model units

enum Bone { kPelvis = 1, kLeftThigh = 3, kLeftShin = 4, kRightThigh = 5, kRightShin = 6, kLeftUpperArm = 9 };

struct Sample {
  float time;
  std::vector<PoseEntry> pose;  // bones 1 to 12
  double lowest;                // lowest mesh point, model units
  bool finite;
};

// The lowest point of the figure as drawn at the origin facing angle 0, in
// model units, and whether every joint and vertex is a finite number.
void Measure(Sample& sample) {
  const ModelRecord& model = Models[1];
  sample.lowest = 1e30;
  sample.finite = true;
  for (const std::int16_t bone : core::Numbers16(1, model.BoneCount)) {
    const PoseEntry& pose = PlayStates[1].Pose[bone];
    for (float v : {pose.Pos.x, pose.Pos.y, pose.Pos.z, pose.Rot.x, pose.Rot.y, pose.Rot.z}) {
      sample.finite = sample.finite && std::isfinite(v);
    }
    const D3DMATRIX m = BoneWorldMatrix(model.Bones[bone], pose, D3DVECTOR{0, 0, 0}, 0.0f);
    const MeshRecord& mesh = model.Meshes[model.Bones[bone].MeshIndex];
    for (std::int64_t i = 0; i < mesh.Vertices.UpperBound(); ++i) {
      const D3DLVERTEX& v = mesh.Vertices[i];
      const double x = v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41;
      const double y = v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42;
      const double z = v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43;
      sample.finite = sample.finite && std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
      sample.lowest = std::min(sample.lowest, (y - kLift) / kWorldScale);
    }
  }
}

struct Playback {
  std::vector<Sample> samples;  // after the start, then after each step
  std::vector<std::size_t> wraps;  // samples at which the time came back to 1
};

Playback Play(std::int16_t animation) {
  testing::LoadGeneratedCharacter();
  StartAnimation(1, 1, animation, 0);
  Playback playback;
  auto record = [&] {
    Sample sample{PlayStates[1].Time, {}, 0, true};
    for (const std::int16_t bone : core::Numbers16(1, Models[1].BoneCount)) sample.pose.push_back(PlayStates[1].Pose[bone]);
    Measure(sample);
    playback.samples.push_back(std::move(sample));
  };
  record();
  while (playback.wraps.size() < 3) {
    UpdateAnimation(1, 1, kStep);
    record();
    if (PlayStates[1].Time == 1.0f) playback.wraps.push_back(playback.samples.size() - 1);
  }
  return playback;
}

float RotX(const Sample& sample, int bone) { return sample.pose[bone - 1].Rot.x; }

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double ma = std::accumulate(a.begin(), a.end(), 0.0) / a.size();
  const double mb = std::accumulate(b.begin(), b.end(), 0.0) / b.size();
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb), aa += (a[i] - ma) * (a[i] - ma), bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

class EveryAnimation : public ::testing::TestWithParam<int> {};

// Finite everywhere, a foot on the ground and none through it, and each
// cycle after a wrap repeats the one before it exactly.
TEST_P(EveryAnimation, LoopsWithTheFeetOnTheGround) {
  const Playback playback = Play(static_cast<std::int16_t>(GetParam()));
  for (const Sample& sample : playback.samples) {
    ASSERT_TRUE(sample.finite) << "at time " << sample.time;
    EXPECT_NEAR(sample.lowest, kSoleHeight, 5) << "at time " << sample.time;
    EXPECT_GE(sample.lowest, kSoleHeight - kRounding) << "a sole through the ground at time " << sample.time;
  }
  const std::size_t first = playback.wraps[0], second = playback.wraps[1];
  ASSERT_EQ(playback.wraps[2] - second, second - first);
  for (std::size_t i = 0; i < second - first; ++i) {
    const Sample &a = playback.samples[first + i], &b = playback.samples[second + i];
    ASSERT_EQ(a.time, b.time);
    for (std::size_t bone = 0; bone < a.pose.size(); ++bone) {
      for (auto field : {&D3DVECTOR::x, &D3DVECTOR::y, &D3DVECTOR::z}) {
        ASSERT_EQ(a.pose[bone].Rot.*field, b.pose[bone].Rot.*field) << "bone " << bone + 1 << " step " << i;
        ASSERT_EQ(a.pose[bone].Pos.*field, b.pose[bone].Pos.*field) << "bone " << bone + 1 << " step " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(IdleWalkWave, EveryAnimation, ::testing::Values(1, 2, 3));

class Walk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { playback_ = new Playback(Play(2)); }
  static void TearDownTestSuite() { delete playback_; }
  // One whole cycle, from a wrap to the next.
  static std::vector<double> Series(double (*value)(const Sample&)) {
    std::vector<double> series;
    for (std::size_t i = playback_->wraps[0]; i < playback_->wraps[1]; ++i) series.push_back(value(playback_->samples[i]));
    return series;
  }
  static Playback* playback_;
};
Playback* Walk::playback_ = nullptr;

TEST_F(Walk, LegsSwingInAntiphaseAndArmsAgainstThem) {
  const auto left_thigh = Series([](const Sample& s) -> double { return RotX(s, kLeftThigh); });
  const auto right_thigh = Series([](const Sample& s) -> double { return RotX(s, kRightThigh); });
  const auto left_arm = Series([](const Sample& s) -> double { return RotX(s, kLeftUpperArm); });
  EXPECT_LT(Correlation(left_thigh, right_thigh), -0.8);
  EXPECT_LT(Correlation(left_thigh, left_arm), -0.8);
  const auto [lo, hi] = std::minmax_element(left_thigh.begin(), left_thigh.end());
  EXPECT_GT(*hi - *lo, 25) << "a stride, not a shuffle";
  // Half a cycle later the right leg stands where the left one stood.
  const std::size_t half = left_thigh.size() / 2;
  for (std::size_t i = 0; i < left_thigh.size(); ++i) {
    EXPECT_NEAR(left_thigh[i], right_thigh[(i + half) % left_thigh.size()], 4) << "step " << i;
  }
}

// The knee folds most while the thigh swings forwards, and stays nearly
// straight while the leg carries the figure.
TEST_F(Walk, KneeBendsOnTheForwardSwing) {
  const auto thigh = Series([](const Sample& s) -> double { return RotX(s, kLeftThigh); });
  const auto knee = Series([](const Sample& s) -> double { return RotX(s, kLeftThigh) - RotX(s, kLeftShin); });
  const std::size_t most = std::max_element(knee.begin(), knee.end()) - knee.begin();
  EXPECT_GT(knee[most], 40);
  EXPECT_GT(thigh[(most + 2) % thigh.size()], thigh[(most + thigh.size() - 2) % thigh.size()]);
  EXPECT_LT(*std::min_element(knee.begin(), knee.end()), 6);
}

// The pelvis rises over the carrying leg and dips between steps.
TEST_F(Walk, BobsALittle) {
  const auto lowest = Series([](const Sample& s) { return s.lowest; });
  const auto [lo, hi] = std::minmax_element(lowest.begin(), lowest.end());
  EXPECT_GT(*hi - *lo, 1.5);
  EXPECT_LT(*hi - *lo, 6);
}

// The first evaluation after the start steps to key 2 and the wrap goes back
// to key 1: neither may jump. Every rotation moves less than 5 degrees a
// step, from the start on and across the wraps.
TEST_F(Walk, MovesWithoutJumps) {
  const std::vector<Sample>& samples = playback_->samples;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    for (std::size_t bone = 0; bone < samples[i].pose.size(); ++bone) {
      const D3DVECTOR &a = samples[i - 1].pose[bone].Rot, &b = samples[i].pose[bone].Rot;
      const double change = std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
      ASSERT_LT(change, 5) << "bone " << bone + 1 << " from time " << samples[i - 1].time << " to "
                           << samples[i].time;
    }
  }
}

}  // namespace
}  // namespace marionette
