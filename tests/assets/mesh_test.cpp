// The generated meshes as the character drawing hands them to the device:
// closed, wound so the default cull mode keeps their outside, and laid out
// for the element ranges and the texture fold.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "generated_assets.h"

namespace marionette {
namespace {

using Position = std::tuple<float, float, float>;
struct Vec {
  double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(Vec a) {
  const double l = std::sqrt(Dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}

// The triangles that the drawing hands over: upper bound indices from the
// first element, naming vertices counted from element 0.
struct DrawnMesh {
  std::vector<Vec> vertices;
  std::vector<std::array<int, 3>> triangles;
};

DrawnMesh Drawn(const MeshRecord& mesh) {
  DrawnMesh drawn;
  for (std::int64_t i = 0; i < mesh.Vertices.UpperBound(); ++i) {
    const D3DLVERTEX& v = mesh.Vertices[i];
    drawn.vertices.push_back({v.x, v.y, v.z});
  }
  const std::int16_t* indices = mesh.Indices.Range(mesh.Indices.LowerBound(), mesh.Indices.UpperBound());
  for (std::int64_t i = 0; i + 2 < mesh.Indices.UpperBound(); i += 3) {
    drawn.triangles.push_back({indices[i], indices[i + 1], indices[i + 2]});
  }
  return drawn;
}

class GeneratedMesh : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { testing::LoadGeneratedCharacter(); }
  const MeshRecord& Mesh() const { return Models[1].Meshes[GetParam()]; }
};

TEST_P(GeneratedMesh, HandsOverWholeTrianglesOfDrawnVertices) {
  const MeshRecord& mesh = Mesh();
  ASSERT_EQ(mesh.Vertices.LowerBound(), 0);
  const std::int64_t drawn_vertices = mesh.Vertices.UpperBound();
  const std::int64_t drawn_indices = mesh.Indices.UpperBound();
  EXPECT_EQ(drawn_indices % 3, 0);
  ASSERT_LE(drawn_indices, static_cast<std::int64_t>(mesh.Indices.Count()));
  // Coarse enough that the wireframe of a figure 100 pixels tall stays open,
  // fine enough that the solid parts read as round.
  EXPECT_GE(drawn_vertices, 40);
  EXPECT_LE(drawn_vertices, 250);
  const std::int16_t* indices = mesh.Indices.Range(mesh.Indices.LowerBound(), mesh.Indices.UpperBound());
  for (std::int64_t i = 0; i < drawn_indices; ++i) {
    ASSERT_GE(indices[i], 0);
    ASSERT_LT(indices[i], drawn_vertices) << "index element " << i;
  }
}

// Every edge between two points is crossed once each way: no hole, no
// flipped triangle; the enclosed volume is positive, so the faces point out.
TEST_P(GeneratedMesh, IsClosedWithItsFacesOutwards) {
  const DrawnMesh mesh = Drawn(Mesh());
  std::map<std::pair<Position, Position>, int> edges;
  auto key = [&](int v) {
    const Vec& p = mesh.vertices[v];
    return Position{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
  };
  double volume = 0;
  for (const auto& [a, b, c] : mesh.triangles) {
    ASSERT_GT(std::sqrt(Dot(Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]),
                            Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]))),
              1e-9)
        << "degenerate triangle";
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) ++edges[{key(from), key(to)}];
    volume += Dot(mesh.vertices[a], Cross(mesh.vertices[b], mesh.vertices[c])) / 6;
  }
  for (const auto& [edge, count] : edges) {
    ASSERT_EQ(count, 1) << "an edge is used twice the same way";
    ASSERT_TRUE(edges.contains({edge.second, edge.first})) << "an edge has no twin: the mesh is open";
  }
  EXPECT_GT(volume, 0);
}

// Seen through a left-handed camera (x right, y up, z into the screen) from
// each side, the nearest surface along a line of sight is wound clockwise on
// screen (y down), which the default cull mode keeps, and the farthest is
// counter-clockwise, which it culls.
TEST_P(GeneratedMesh, FrontFacesAreClockwiseOnScreen) {
  const DrawnMesh mesh = Drawn(Mesh());
  const Vec directions[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                            {0, -1, 0}, {1, 0.5, 1}, {-1, -0.5, 1}};
  int lines_checked = 0;
  for (Vec forward : directions) {
    forward = Unit(forward);
    const Vec up = std::abs(forward.y) > 0.9 ? Vec{0, 0, 1} : Vec{0, 1, 0};
    const Vec right = Unit(Cross(up, forward));
    const Vec screen_up = Cross(forward, right);
    std::vector<Vec> screen;  // x right, y down, depth
    double lo_x = 1e9, hi_x = -1e9, lo_y = 1e9, hi_y = -1e9;
    for (const Vec& p : mesh.vertices) {
      screen.push_back({Dot(p, right), -Dot(p, screen_up), Dot(p, forward)});
      lo_x = std::min(lo_x, screen.back().x), hi_x = std::max(hi_x, screen.back().x);
      lo_y = std::min(lo_y, screen.back().y), hi_y = std::max(hi_y, screen.back().y);
    }
    for (int gx = 1; gx < 8; ++gx) {
      for (int gy = 1; gy < 8; ++gy) {
        const double px = lo_x + (hi_x - lo_x) * gx / 8.01, py = lo_y + (hi_y - lo_y) * gy / 8.03;
        std::optional<std::pair<double, double>> nearest, farthest;  // depth, signed area
        for (const auto& [a, b, c] : mesh.triangles) {
          const Vec &A = screen[a], &B = screen[b], &C = screen[c];
          const double area = (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
          if (std::abs(area) < 1e-9) continue;
          const double w0 = ((B.x - px) * (C.y - py) - (B.y - py) * (C.x - px)) / area;
          const double w1 = ((C.x - px) * (A.y - py) - (C.y - py) * (A.x - px)) / area;
          const double w2 = 1 - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          const double depth = w0 * A.z + w1 * B.z + w2 * C.z;
          if (!nearest || depth < nearest->first) nearest = {depth, area};
          if (!farthest || depth > farthest->first) farthest = {depth, area};
        }
        if (!nearest || farthest->first - nearest->first < 1) continue;
        EXPECT_GT(nearest->second, 0) << "nearest surface culled, looking along " << forward.x << ","
                                      << forward.y << "," << forward.z;
        EXPECT_LT(farthest->second, 0) << "farthest surface drawn";
        ++lines_checked;
      }
    }
  }
  EXPECT_GT(lines_checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Meshes, GeneratedMesh, ::testing::Range(1, 13));

// The corner texels of the skin picture are kept light for the skeleton
// lines; the parts textured from it stay a texel and a half away from its top
// and bottom rows, so bilinear sampling never reaches a corner.
class SkinTexturedMesh : public GeneratedMesh {};

TEST_P(SkinTexturedMesh, SamplesNoCornerTexel) {
  const MeshRecord& mesh = Mesh();
  constexpr float kRows = 256;
  for (std::int64_t i = 0; i < mesh.Vertices.UpperBound(); ++i) {
    ASSERT_GE(mesh.Vertices[i].tv, 1.5f / kRows) << "vertex " << i;
    ASSERT_LE(mesh.Vertices[i].tv, 1 - 1.5f / kRows) << "vertex " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(TorsoArmsAndLegs, SkinTexturedMesh, ::testing::Values(1, 3, 4, 5, 6, 9, 10, 11, 12));

// Meshes 1 and 2: element 0 is used by no triangle, the upper bound is even,
// each triangle lies within one half, and after the fold the front half's
// texels are in the left picture and the back half's in the right one.
class SplitMesh : public GeneratedMesh {};

TEST_P(SplitMesh, IsLaidOutForTheTwoPictureFold) {
  const MeshRecord& mesh = Mesh();
  const std::int64_t upper = mesh.Vertices.UpperBound();
  ASSERT_EQ(upper % 2, 0);
  const std::int64_t half = upper / 2;
  const DrawnMesh drawn = Drawn(mesh);
  int front = 0, back = 0;
  for (const auto& triangle : drawn.triangles) {
    const bool in_front = triangle[0] <= half;
    for (int v : triangle) {
      ASSERT_NE(v, 0) << "element 0 is not folded";
      ASSERT_EQ(v <= half, in_front) << "a triangle spans both pictures";
      const float tu = mesh.Vertices[v].tu;
      if (in_front) {
        ASSERT_GE(tu, 0.0f);
        ASSERT_LE(tu, 0.5f);
        ASSERT_GE(mesh.Vertices[v].z, -1.0f) << "front vertex behind the figure";
      } else {
        ASSERT_GE(tu, 0.5f);
        ASSERT_LE(tu, 1.0f);
        ASSERT_LE(mesh.Vertices[v].z, 4.0f) << "back vertex in front of the figure";
      }
    }
    (in_front ? front : back)++;
  }
  EXPECT_GT(front, 40);
  EXPECT_EQ(front, back);
}

INSTANTIATE_TEST_SUITE_P(TorsoAndHead, SplitMesh, ::testing::Values(1, 2));

}  // namespace
}  // namespace marionette
