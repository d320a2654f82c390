// Line casts and point queries: order by distance, layer masks, trigger areas, casts that
// start inside a collider, and zero-length casts.
#include "engine/scene/game_object.h"
#include "tests/engine/physics_fixture.h"

namespace engine {
namespace physics_casts_test {

// 20 - 16 = 4, so filtering by the category bit alone would confuse this layer with layer 4.
constexpr int kHiddenLayer = 20;  // above 15: shares a Box2D category bit with layer 4

class CastTest : public PhysicsTest {
 protected:
  // On the axis, the objects cover x from 1.5 to 2.5, 3.5 to 4.5 and 5.5 to 6.5. The ball has no
  // gravity, so it would stay on the axis even if steps were run.
  void SetUp() override {
    // Along the x axis: a solid box, a trigger area on the hidden layer, a dynamic ball.
    Box("near", {2, 0}, {1, 1}, false);
    Box("area", {4, 0}, {1, 1}, false, BodyType::Static, true)->layer = kHiddenLayer;
    Ball("far", {6, 0}, 0.5f)->GetComponent<RigidBody2D>()->gravityScale = 0;
  }

  // Keeps the order of the hits, so comparing the names also checks the sorting.
  std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->gameObject()->name);
    return out;
  }
};

TEST_F(CastTest, EveryColliderNearestFirstWithPointsAndNormals) {
  auto hits = world().LineCastAll({0, 0}, {10, 0}, ~0u);
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"near", "area", "far"}));
  // The near box's left face is at 1.5, which is 0.15 of the 10-unit cast. The normal points back
  // towards the start.
  EXPECT_NEAR(hits[0].point.x, 1.5f, 0.02f);
  EXPECT_NEAR(hits[0].normal.x, -1, 1e-5f);
  EXPECT_NEAR(hits[0].fraction, 0.15f, 0.002f);
  EXPECT_NEAR(hits[2].point.x, 5.5f, 1e-4f);
  // Backwards, the order turns round.
  EXPECT_EQ(Names(world().LineCastAll({10, 0}, {0, 0}, ~0u)),
            (std::vector<std::string>{"far", "area", "near"}));
}

TEST_F(CastTest, LayerMaskPerLayerIncludingTheUpperSixteen) {
  const uint32_t withoutHidden = ~(1u << kHiddenLayer);
  EXPECT_EQ(Names(world().LineCastAll({0, 0}, {10, 0}, withoutHidden)),
            (std::vector<std::string>{"near", "far"}));
  EXPECT_EQ(Names(world().LineCastAll({0, 0}, {10, 0}, 1u << kHiddenLayer)),
            (std::vector<std::string>{"area"}));
  // Layer 4 has the hidden layer's category bit but not its mask bit.
  EXPECT_TRUE(world().LineCastAll({0, 0}, {10, 0}, 1u << 4).empty());
  EXPECT_EQ(Names(world().LineCastAll({0, 0}, {10, 0}, Layers::kDefaultRaycastMask)),
            (std::vector<std::string>{"near", "area", "far"}));
}

TEST_F(CastTest, ColliderHoldingTheStartComesFirst) {
  // x = 2.1 lies inside the near box, so there is no entry point to report: the hit has fraction
  // 0, the start as its point and the reverse of the cast direction as its normal.
  auto hits = world().LineCastAll({2.1f, 0}, {10, 0}, ~0u);
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"near", "area", "far"}));
  EXPECT_EQ(hits[0].fraction, 0);
  EXPECT_EQ(hits[0].point, Vec2(2.1f, 0));
  EXPECT_EQ(hits[0].normal, Vec2(-1, 0));
}

TEST_F(CastTest, ZeroLengthCastFindsWhatHoldsThePoint) {
  EXPECT_EQ(Names(world().LineCastAll({4, 0.2f}, {4, 0.2f}, ~0u)),
            (std::vector<std::string>{"area"}));
  // The mask 1 selects layer 0 only, while the area holding this point is on layer 20.
  EXPECT_TRUE(world().LineCastAll({4, 0.2f}, {4, 0.2f}, 1u).empty());
  EXPECT_TRUE(world().LineCastAll({3, 3}, {3, 3}, ~0u).empty());
  // A start that is not a number gives an empty result.
  EXPECT_TRUE(world().LineCastAll({NAN, 0}, {NAN, 0}, ~0u).empty());
}

TEST_F(CastTest, OverlapPointInCreationOrderWithMask) {
  // The inner box lies wholly within the near one and was created later, so it comes second.
  Box("inner", {2, 0}, {0.4f, 0.4f}, false, BodyType::Static, true);
  auto names = [](const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject()->name);
    return out;
  };
  EXPECT_EQ(names(world().OverlapPointAll({2, 0}, ~0u)),
            (std::vector<std::string>{"near", "inner"}));
  // The ball reaches from 5.5 to 6.5, so this point is just inside its edge.
  EXPECT_EQ(names(world().OverlapPointAll({6.4f, 0}, ~0u)), (std::vector<std::string>{"far"}));
  EXPECT_TRUE(world().OverlapPointAll({6.4f, 0}, 1u << 3).empty());
}

TEST_F(CastTest, CastsSeeObjectsMovedSinceTheLastStep) {
  // No step runs between the move and the cast, so the cast must pick up the new transform itself.
  scene.Find("near")->transform()->SetPosition({2, 5, 0});
  EXPECT_EQ(Names(world().LineCastAll({0, 0}, {10, 0}, ~0u)),
            (std::vector<std::string>{"area", "far"}));
  // A body taken out of the simulation disappears from casts at once, although its object stays
  // active.
  scene.Find("far")->GetComponent<RigidBody2D>()->SetSimulated(false);
  EXPECT_EQ(Names(world().LineCastAll({0, 0}, {10, 0}, ~0u)), (std::vector<std::string>{"area"}));
}

}  // namespace physics_casts_test
}  // namespace engine
