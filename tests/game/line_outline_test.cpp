// The stroke outline: each point offset by the normal of the segment that starts at it, the
// last point by the last segment's normal; minus side first (from the end back), then plus.
#include "core/line.h"

#include <gtest/gtest.h>

namespace line_outline_test {

using engine::Vec2;

TEST(LineOutline, MatchesTheRingOrder) {
  struct Case {
    std::vector<Vec2> points;
    std::vector<Vec2> outline;
  } cases[] = {
      {{{0, 0}, {1, 0}, {1, 1}},
       {{0.96f, 1}, {0.96f, 0}, {0, 0.04f}, {0, -0.04f}, {1.04f, 0}, {1.04f, 1}}},
      {{{0, 0}, {2, 0}}, {{2, 0.04f}, {0, 0.04f}, {0, -0.04f}, {2, -0.04f}}},
      {{{0, 0}}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<Vec2> got = Line::BuildOutline(c.points, 0.04f);
    ASSERT_EQ(got.size(), c.outline.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.outline[i].x, 1e-6) << i;
      EXPECT_NEAR(got[i].y, c.outline[i].y, 1e-6) << i;
    }
  }
}

TEST(LineOutline, HasTwoPointsPerStrokePoint) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 650; ++i) pts.push_back({i * 0.031f, (i % 7) * 0.01f});
  EXPECT_EQ(Line::BuildOutline(pts, 0.04f).size(), 1300u);
}

}  // namespace line_outline_test
