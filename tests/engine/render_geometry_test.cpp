// Triangulation and stroke meshes behind the polygon, shape and line drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/render/geometry.h"

namespace engine::geometry {
namespace render_geometry_test {

float TriangleArea(Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - a) / 2; }

// Even-odd point in polygon.
bool Inside(const std::vector<Vec2>& poly, Vec2 p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

struct PolygonCase {
  const char* name;
  std::vector<Vec2> points;
};

class TriangulateTest : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(TriangulateTest, CoversThePolygonExactlyWithInsideTriangles) {
  for (bool reversed : {false, true}) {
    std::vector<Vec2> pts = GetParam().points;
    if (reversed) std::reverse(pts.begin(), pts.end());
    std::vector<int> idx;
    Triangulate(pts, idx, 10);
    ASSERT_EQ(idx.size() % 3, 0u);
    float sum = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
      Vec2 a = pts[idx[i] - 10], b = pts[idx[i + 1] - 10], c = pts[idx[i + 2] - 10];
      float area = std::fabs(TriangleArea(a, b, c));
      EXPECT_GT(area, 0) << "degenerate triangle";
      sum += area;
      EXPECT_TRUE(Inside(pts, (a + b + c) / 3)) << "triangle outside the polygon";
    }
    EXPECT_NEAR(sum, std::fabs(SignedArea2(pts)) / 2, 1e-4f) << (reversed ? "reversed" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Polygons, TriangulateTest,
    ::testing::Values(PolygonCase{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                      PolygonCase{"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
                      PolygonCase{"U",
                                  {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
                      PolygonCase{"arrow", {{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}}},
                      PolygonCase{"collinear points on edges",
                                  {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 1}, {0, 2}, {0, 1}}},
                      PolygonCase{"comb",
                                  {{0, 0},
                                   {5, 0},
                                   {5, 2},
                                   {4, 2},
                                   {4, 1},
                                   {3, 1},
                                   {3, 2},
                                   {2, 2},
                                   {2, 1},
                                   {1, 1},
                                   {1, 2},
                                   {0, 2}}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(Geometry, ConvexityTellsStarsAndNotchesFromConvexRings) {
  EXPECT_TRUE(IsConvex(std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_TRUE(IsConvex(std::vector<Vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));  // clockwise
  EXPECT_FALSE(IsConvex(std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
  // A pentagram turns the same way at every corner but goes round twice.
  std::vector<Vec2> star;
  for (int i = 0; i < 5; ++i) {
    float a = 3.14159265f / 2 + i * 2 * (2 * 3.14159265f / 5);
    star.push_back({std::cos(a), std::sin(a)});
  }
  EXPECT_FALSE(IsConvex(star));
}

TEST(Geometry, StrokeNeedsTwoPointsAndSkipsRepeatedOnes) {
  Contours c;
  std::vector<Vec2> one{{5, 5}};
  std::vector<float> w1{4};
  StrokePolyline(one, w1, false, c);
  EXPECT_TRUE(c.ends.empty());

  // The middle point repeated: two quads and a disc at each of the four points.
  std::vector<Vec2> pts{{0, 0}, {10, 0}, {10, 0}, {10, 10}};
  std::vector<float> w{4, 4, 4, 4};
  StrokePolyline(pts, w, false, c);
  EXPECT_EQ(c.ends.size(), 6u);
}

// Pixel centres inside, by brute force, against the spans.
std::vector<std::vector<bool>> Covered(const std::vector<Span>& spans, int w, int h) {
  std::vector<std::vector<bool>> grid(h, std::vector<bool>(w, false));
  for (const Span& s : spans)
    for (int x = s.x0; x < s.x1; ++x) grid[s.y][x] = true;
  return grid;
}

TEST(Geometry, SpansCoverExactlyThePixelCentresInside) {
  const int w = 40, h = 30;
  for (const PolygonCase& pc :
       {PolygonCase{"L", {{2, 2}, {30, 2}, {30, 12}, {12, 12}, {12, 27}, {2, 27}}},
        PolygonCase{"tilted", {{20.3f, 1.2f}, {38.7f, 15}, {20, 29.1f}, {1.4f, 14.6f}}},
        PolygonCase{"off the edges", {{-10, -5}, {50, 10}, {-10, 40}}}}) {
    Contours c;
    c.points = pc.points;
    c.Close();
    std::vector<Span> spans;
    FillSpans(c, w, h, spans);
    auto grid = Covered(spans, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Vec2 centre{x + 0.5f, y + 0.5f};
        ASSERT_EQ(grid[y][x], Inside(pc.points, centre)) << pc.name << " at " << x << "," << y;
      }
    for (size_t i = 1; i < spans.size(); ++i)
      ASSERT_TRUE(spans[i - 1].y < spans[i].y ||
                  (spans[i - 1].y == spans[i].y && spans[i - 1].x1 < spans[i].x0))
          << "ordered, not overlapping";
  }
}

TEST(Geometry, OverlappingContoursFillTheirUnionOnce) {
  // Two squares of opposite winding overlapping, and a non-finite one that is skipped.
  Contours c;
  c.points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  c.Close();
  c.points.insert(c.points.end(), {{5, 5}, {5, 15}, {15, 15}, {15, 5}});
  c.Close();
  c.points.insert(c.points.end(), {{0, 0}, {NAN, 3}, {3, 3}});
  c.Close();
  std::vector<Span> spans;
  FillSpans(c, 20, 20, spans);
  auto grid = Covered(spans, 20, 20);
  EXPECT_TRUE(grid[7][7]);    // in both
  EXPECT_TRUE(grid[2][2]);    // in the first
  EXPECT_TRUE(grid[12][12]);  // in the second
  EXPECT_FALSE(grid[2][12]);
  EXPECT_FALSE(grid[17][17]);
  for (const Span& s : spans) {
    if (s.y != 7) continue;
    EXPECT_EQ(s.x1 - s.x0, 15) << "one run across both";
  }
}

}  // namespace render_geometry_test
}  // namespace engine::geometry
