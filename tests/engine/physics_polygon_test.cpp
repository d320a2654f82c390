// Polygon colliders: drawn-stroke outlines and other outlines split into convex pieces that
// Box2D accepts, degenerate input that must never abort, and a stroke body that lands.
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/collider_shape.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/polygon_decompose.h"
#include "engine/scene/game_object.h"
#include "tests/engine/physics_fixture.h"

namespace engine {
namespace physics_polygon_test {

using Path = std::vector<Vec2>;

/// The outline a drawn stroke gives: each point offset by `t` along the normal of the segment
/// that starts at it (the last point uses the last segment), minus side from the last point
/// back to the first, then the plus side out to the last.
Path StrokeOutline(const Path& pts, float t) {
  Path front, back;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec2 d = pts[i + 1] - pts[i];
    Vec2 n = Vec2(d.y, -d.x).Normalized();
    front.insert(front.begin(), pts[i] - n * t);
    back.push_back(pts[i] + n * t);
    if (i + 2 == pts.size()) {
      front.insert(front.begin(), pts[i + 1] - n * t);
      back.push_back(pts[i + 1] + n * t);
    }
  }
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

float Area(const Path& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * a;
}

bool Convex(const Path& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (Vec2::Cross(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]) <
        0)
      return false;
  return true;
}

float PiecesArea(const std::vector<Path>& pieces) {
  float a = 0;
  for (auto& piece : pieces) {
    EXPECT_LE(piece.size(), static_cast<size_t>(kMaxPieceVertices));
    EXPECT_TRUE(Convex(piece));
    a += Area(piece);
  }
  return a;
}

TEST(StrokeOutline, MatchesTheDrawnStrokeExample) {
  Path o = StrokeOutline({{0, 0}, {1, 0}, {1, 1}}, 0.04f);
  Path expected{{0.96f, 1}, {0.96f, 0}, {0, 0.04f}, {0, -0.04f}, {1.04f, 0}, {1.04f, 1}};
  ASSERT_EQ(o.size(), expected.size());
  for (size_t i = 0; i < o.size(); ++i) {
    EXPECT_NEAR(o[i].x, expected[i].x, 1e-6f) << i;
    EXPECT_NEAR(o[i].y, expected[i].y, 1e-6f) << i;
  }
}

struct OutlineCase {
  const char* name;
  Path outline;
};

class Decompose : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(Decompose, SimpleOutlinesAreCoveredExactlyByConvexPieces) {
  const Path& o = GetParam().outline;
  auto pieces = DecomposeOutline(o);
  ASSERT_FALSE(pieces.empty());
  EXPECT_NEAR(PiecesArea(pieces), std::fabs(Area(o)), 1e-4f);
  for (auto& piece : pieces) {
    b2PolygonShape shape;
    EXPECT_TRUE(MakeSafePolygon(piece, shape));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, Decompose,
    ::testing::Values(
        OutlineCase{"stroke_corner", StrokeOutline({{0, 0}, {1, 0}, {1, 1}}, 0.04f)},
        OutlineCase{"stroke_two_points", StrokeOutline({{0, 0}, {2, 0}}, 0.04f)},
        OutlineCase{
            "stroke_wave",
            StrokeOutline({{0, 0}, {0.5f, 0.3f}, {1, 0}, {1.5f, 0.3f}, {2, 0}, {2.5f, -0.4f}},
                          0.04f)},
        OutlineCase{"concave_l", Path{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        OutlineCase{"clockwise_comb",
                    Path{{0, 0}, {0, 1}, {1, 1}, {1, 0.2f}, {2, 0.2f}, {2, 1}, {3, 1}, {3, 0}}},
        OutlineCase{"twelve_gon",
                    [] {
                      Path p;
                      for (int i = 0; i < 12; ++i)
                        p.push_back({std::cos(i * 0.5236f), std::sin(i * 0.5236f)});
                      return p;
                    }()},
        OutlineCase{"self_touching", Path{{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decompose, HairpinStrokeKeepsItsWidth) {
  // Out and straight back: the ring folds over itself at the turn.
  Path pts;
  for (int i = 0; i <= 20; ++i) pts.push_back({i * 0.05f, 0});
  for (int i = 19; i >= 0; --i) pts.push_back({i * 0.05f, 0.06f});
  auto pieces = DecomposeOutline(StrokeOutline(pts, 0.04f));
  // Both legs are 1 long and 0.08 wide; they overlap, so the sum is at least one leg.
  float area = PiecesArea(pieces);
  EXPECT_GT(area, 0.9f * 2 * 1 * 0.08f);
  EXPECT_LT(area, 1.1f * 2 * 1 * 0.08f);
}

TEST(SafePolygon, RejectsWhatBox2DWouldAbortOn) {
  b2PolygonShape shape;
  EXPECT_FALSE(MakeSafePolygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, shape));    // collinear
  EXPECT_FALSE(MakeSafePolygon({{0, 0}, {0.001f, 0}, {0, 0.001f}}, shape));  // welded
  EXPECT_FALSE(MakeSafePolygon({{0, 0}, {1, 0}, {0.5f, 2e-6f}}, shape));     // sliver
  EXPECT_FALSE(MakeSafePolygon({{0, 0}, {1, 0}, {NAN, 1}}, shape));          // not finite
  EXPECT_FALSE(MakeSafePolygon({{0, 0}, {1, 1}}, shape));
  EXPECT_TRUE(MakeSafePolygon({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, shape));  // bow-tie
  EXPECT_EQ(shape.m_count, 4);
}

TEST(SafePolygon, RandomTinyAndFlatPiecesNeverAbort) {
  // Every accepted piece goes through b2PolygonShape::Set, which aborts on bad input.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    const float scale = std::pow(10.f, -4 + 4 * (unit(rng) + 1) / 2);  // 1e-4 .. 1
    Vec2 base(unit(rng) * 50, unit(rng) * 50);
    Vec2 dir(unit(rng), unit(rng));
    Path piece;
    const int n = 3 + i % 6;
    for (int k = 0; k < n; ++k) {
      // Mostly along one direction: near-collinear pieces.
      Vec2 q = base + dir * (unit(rng) * scale) + Vec2(unit(rng), unit(rng)) * (scale * 1e-3f);
      piece.push_back(q);
    }
    b2PolygonShape shape;
    accepted += MakeSafePolygon(piece, shape);
  }
  EXPECT_GT(accepted, 0);
}

class StrokeBody : public PhysicsTest {
 protected:
  /// A dynamic body whose polygon collider has the outline; returns its rigid body.
  RigidBody2D* Drop(const std::string& name, const Path& outline) {
    GameObject* o = scene.CreateObject(name);
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->SetPath(outline);
    auto* rb = o->AddComponent<RigidBody2D>();
    rb->continuousCollision = true;
    return rb;
  }

  std::vector<std::string> Across(float y) {
    std::vector<std::string> out;
    for (auto& h : world().LineCastAll({-10, y}, {10, y}, ~0u))
      out.push_back(h.collider->gameObject()->name);
    return out;
  }
};

TEST_F(StrokeBody, DegenerateOutlinesNeverAbort) {
  const float nan = std::nanf("");
  const Path cases[] = {
      StrokeOutline({{0, 0}, {1, 0}, {1, 0}, {2, 0}}, 0.04f),    // repeated point
      StrokeOutline({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.04f),    // collinear stroke
      StrokeOutline({{0, 0}, {0.001f, 0}, {0.002f, 0}}, 0.04f),  // points closer than slop
      StrokeOutline({{0, 0}, {1, 0}, {1, 1}}, 0),                // no thickness
      StrokeOutline({{0, 0}, {1, 0}, {0, 0.0001f}}, 0.04f),      // sharpest turn
      {{0, 0}, {1, 0}, {2, 0}},                                  // a line
      {{1, 1}, {1, 1}, {1, 1}, {1, 1}},                          // one point
      {{0, 0}, {1, 0}},                                          // too few
      {{0, 0}, {nan, 1}, {1, 1}, {1, 0}},                        // not a number
      {{0, 0}, {2, 2}, {2, 0}, {0, 2}},                          // crossing itself
      {},
  };
  Box("ground", {0, -2}, {20, 1}, false);
  for (const Path& p : cases) Drop("stroke", p);
  Step(30);
  SUCCEED();
}

TEST_F(StrokeBody, DrawnStrokesFallAndLand) {
  Box("ground", {0, -2}, {20, 1}, false);  // top at -1.5
  Path hairpin;
  for (int i = 0; i <= 20; ++i) hairpin.push_back({-4 + i * 0.05f, 1});
  for (int i = 19; i >= 0; --i) hairpin.push_back({-4 + i * 0.05f, 1.1f});
  const Path corner = StrokeOutline({{0, 0}, {1, 0}, {1, 1}}, 0.04f);
  RigidBody2D* a = Drop("corner", corner);
  RigidBody2D* b = Drop("hairpin", StrokeOutline(hairpin, 0.04f));
  EXPECT_NEAR(a->mass(), std::fabs(Area(corner)), 1e-4f);
  Step(250);
  EXPECT_LT(a->velocity().Length(), 0.05f);
  EXPECT_LT(b->velocity().Length(), 0.05f);
  // Lying on the ground, nothing sunk into it.
  auto above = Across(-1.47f);
  EXPECT_NE(std::find(above.begin(), above.end(), "corner"), above.end());
  EXPECT_NE(std::find(above.begin(), above.end(), "hairpin"), above.end());
  EXPECT_EQ(Across(-1.6f), std::vector<std::string>{"ground"});
}

}  // namespace physics_polygon_test
}  // namespace engine
