// The lazy-player probe: its battery is built from the level in front of it, its near misses
// stay close to the hint, and its verdict follows the goals (at most 2 lazy wins per level
// outside the tutorials, known failing levels reported but not counted).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/lazy_probe.h"
#include "tests/support/fixture_assets.h"

namespace level_lazy_probe_test {

using app::LevelLayout;
using app::ProbeStroke;
using engine::Vec2;

const ProbeStroke* Named(const std::vector<ProbeStroke>& all, const std::string& name) {
  for (const ProbeStroke& s : all)
    if (s.name == name) return &s;
  return nullptr;
}

TEST(LevelLazyProbe, BatteryIsBuiltAroundTheLevelsCharacters) {
  LevelLayout layout;
  layout.viewHalfWidth = 2.8125f;
  layout.characters = {{{-2.6f, -2.4f}, {-1.7f, -1.2f}}, {{1.2f, -1.0f}, {1.8f, -0.2f}}};
  std::vector<ProbeStroke> strokes = app::LazyStrokes(layout);
  EXPECT_GE(strokes.size(), 20u);

  const ProbeStroke* circle = Named(strokes, "circle around hero");
  ASSERT_NE(circle, nullptr);
  Vec2 centre{-2.15f, -1.8f};
  for (Vec2 p : circle->points)  // clear of the whole character
    EXPECT_GT((p - centre).Length(), 0.6f);
  const ProbeStroke* wall = Named(strokes, "wall in front of hero");
  ASSERT_NE(wall, nullptr);
  EXPECT_GT(wall->points[0].x, -1.7f) << "on his right, the way he faces the view";
  const ProbeStroke* roof = Named(strokes, "roof over character 2");
  ASSERT_NE(roof, nullptr);
  for (Vec2 p : roof->points) EXPECT_GT(p.y, -0.2f);
  ASSERT_NE(Named(strokes, "wall in front of character 2"), nullptr);
  EXPECT_LT(Named(strokes, "wall in front of character 2")->points[0].x, 1.2f);
  EXPECT_NE(Named(strokes, "dab"), nullptr);
}

TEST(LevelLazyProbe, BatteryFollowsTheContentOnANarrowScreenAndStaysInView) {
  LevelLayout layout;
  layout.viewHalfWidth = 2.25f;  // 1080 x 2400
  layout.contentScale = 0.8f;
  std::vector<ProbeStroke> strokes = app::LazyStrokes(layout);
  EXPECT_GE(strokes.size(), 20u) << "padded when the level has no character";
  for (const ProbeStroke& s : strokes)
    for (Vec2 p : s.points) {
      EXPECT_LE(std::abs(p.x), 2.25f) << s.name;
      EXPECT_GE(p.y, -5.f) << s.name;
    }
  const ProbeStroke* across = Named(strokes, "across y+2.0");
  ASSERT_NE(across, nullptr);
  EXPECT_FLOAT_EQ(across->points[0].y, 1.6f) << "level y 2.0 in content scaled 0.8";
}

TEST(LevelLazyProbe, NearMissesCutEitherEndOrShiftByHalfAUnit) {
  std::vector<Vec2> hint = {{0, 0}, {2, 0}, {2, 2}};  // 4 units long
  std::vector<ProbeStroke> near = app::NearMisses(hint);
  ASSERT_EQ(near.size(), 6u);
  const ProbeStroke* start = Named(near, "hint cut at the start");
  ASSERT_NE(start, nullptr);
  EXPECT_NEAR(start->points.front().x, 1.2f, 1e-5);
  EXPECT_EQ(start->points.back(), (Vec2{2, 2}));
  const ProbeStroke* end = Named(near, "hint cut at the end");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->points.front(), (Vec2{0, 0}));
  EXPECT_NEAR(end->points.back().y, 0.8f, 1e-5);
  EXPECT_EQ(Named(near, "hint shifted y-0.5")->points[2], (Vec2{2, 1.5f}));
  EXPECT_EQ(Named(near, "hint shifted x+0.5")->points[0], (Vec2{0.5f, 0}));
}

TEST(LevelLazyProbe, ToleranceStrokesStayCloserThanTheNearMisses) {
  std::vector<Vec2> hint = {{0, 0}, {2, 0}, {2, 2}};  // 4 units long
  std::vector<ProbeStroke> close = app::ToleranceStrokes(hint);
  ASSERT_EQ(close.size(), 36u);
  EXPECT_NEAR(Named(close, "hint cut 20% at the start")->points.front().x, 0.8f, 1e-5);
  EXPECT_NEAR(Named(close, "hint cut 10% at the end")->points.back().y, 1.6f, 1e-5);
  float nearest = 1, farthest = 0;
  for (const ProbeStroke& s : close) {
    if (s.name.rfind("hint shifted", 0) != 0) continue;
    float d = (s.points[0] - hint[0]).Length();
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
    EXPECT_EQ(s.points.size(), hint.size()) << s.name;
  }
  EXPECT_NEAR(nearest, 0.1f, 1e-5);
  EXPECT_NEAR(farthest, 0.4f, 1e-5);
  // Four fifths of the weight on how exactly the idea has to be drawn.
  EXPECT_DOUBLE_EQ((app::Difficulty{42, 21, 20, 20}.Score()), 60.0);
  EXPECT_DOUBLE_EQ((app::Difficulty{42, 0, 20, 0}.Score()), 0.0);
}

TEST(LevelLazyProbe, DifficultyIsMeasuredAndOrderedOnRequest) {
  // On level 3 a shelf over the checkpoint leaves only strokes through it to win; every
  // stroke wins level 4, which therefore comes out easier than the level before it.
  const std::string shelf = R"(, {"name": "Shelf", "position": [0, 0.45],
      "components": [{"type": "BoxCollider2D", "size": [5.6, 0.3]}]})";
  testing_support::FixtureAssets assets({{3, testing_support::FixtureLevel(true, true, shelf)},
                                         {4, testing_support::FixtureLevel(true, false)}});
  auto plain = assets.Program("autoplay --lazy --levels 3-4");
  EXPECT_EQ(plain.out.find("difficulty"), std::string::npos) << plain.out;
  auto r = assets.Program("autoplay --lazy --difficulty --levels 3-4");
  EXPECT_NE(r.out.find("Level 4: lazy 20/20 win"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("; difficulty 0.0 (close strokes 0/42 lose)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Difficulty in order of play: 3 ("), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("), 4 (0.0)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Difficulty falls at: 3->4"), std::string::npos) << r.out;
}

TEST(LevelLazyProbe, VerdictFollowsTheGoals) {
  // Level 3 has no checkpoint, so every stroke wins it; levels 1 and 2 are the tutorials.
  // On level 4 a shelf over the checkpoint catches what is drawn above it: only strokes
  // drawn through the checkpoint win.
  const std::string shelf = R"(, {"name": "Shelf", "position": [0, 0.45],
      "components": [{"type": "BoxCollider2D", "size": [5.6, 0.3]}]})";
  testing_support::FixtureAssets assets({{1, testing_support::FixtureLevel(true, false)},
                                         {3, testing_support::FixtureLevel(true, false)},
                                         {4, testing_support::FixtureLevel(true, true, shelf)}});
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--levels 3", 1, "Level 3: lazy 20/20 win"},
      {"--levels 3", 1, "; FAILED, over the cap"},
      {"--levels 1", 1, "; tutorial"},  // nothing left to count
      {"--levels 4", 0, "over the cap of 2: none; ok"},
      {"--levels 3-4 --known-failing 3", 0, "over the cap, known failing"},
      {"--levels 3-4", 1, "over the cap of 2: 3; FAILED"},
      {"--levels 4-5", 1, "Level 5: MISSING"},
  };
  for (const Case& c : cases) {
    auto r = assets.Program(std::string("autoplay --lazy ") + c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

}  // namespace level_lazy_probe_test
