// Rigid bodies: frozen axes under load, physics moves and forces, mass from the colliders,
// child and scaled colliders, removing the body, and bit-for-bit repeatable runs.
#include <cstring>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/scene/game_object.h"
#include "tests/engine/physics_fixture.h"

namespace engine {
namespace physics_body_test {

TEST_F(PhysicsTest, BodyFallsUnderGravityAndTheTransformFollows) {
  GameObject* box = Box("box", {1, 5}, {1, 1});
  box->transform()->SetPosition({1, 5, 3});
  Step(50);
  Vec3 p = box->transform()->position();
  EXPECT_EQ(p.x, 1);
  EXPECT_NEAR(p.y, 5 - 0.5f * 9.81f * 1.0f, 0.15f);
  EXPECT_EQ(p.z, 3);  // depth is the game's, never the physics'
  EXPECT_EQ(box->GetComponent<RigidBody2D>()->position().y, p.y);
}

// Says which coordinates of the held body are frozen. Only those set to true are checked; the
// others may move freely.
struct FreezeCase {
  bool x, y, rotation;
};

class Frozen : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

// The falling box lands 0.3 off centre, so it both pushes the held box down and tries to turn it.
// The held box starts at zero in every coordinate, which allows exact comparison after each step
// and catches even a brief drift that is corrected later.
TEST_P(Frozen, FrozenCoordinatesStayExactlyWhileAnotherBodyLandsOnIt) {
  const FreezeCase f = GetParam();
  Box("ground", {0, -3}, {20, 1}, false);
  GameObject* held = Box("held", {0, 0}, {1, 1});
  held->GetComponent<RigidBody2D>()->SetConstraints(f.x, f.y, f.rotation);
  GameObject* falling = Box("falling", {0.3f, 2}, {1, 1});
  falling->GetComponent<RigidBody2D>()->SetVelocity({0, -8});
  auto* rb = held->GetComponent<RigidBody2D>();
  // 150 steps are three seconds, enough to cover the fall, the impact and the time at rest.
  for (int i = 0; i < 150; ++i) {
    Step();
    if (f.x) {
      ASSERT_EQ(rb->position().x, 0) << "step " << i;
    }
    if (f.y) {
      ASSERT_EQ(rb->position().y, 0) << "step " << i;
    }
    if (f.rotation) {
      ASSERT_EQ(rb->rotation(), 0) << "step " << i;
    }
  }
  if (f.x && f.y && f.rotation) {
    // Still a solid support: the other box rests on top of it.
    EXPECT_NEAR(falling->transform()->position().y, 1, 0.05f);
  }
}

// Only the first case freezes everything, so it alone reaches the resting check, where two half
// heights of 0.5 put the upper box at y = 1.
INSTANTIATE_TEST_SUITE_P(Constraints, Frozen,
                         ::testing::Values(FreezeCase{true, true, true},
                                           FreezeCase{true, true, false},
                                           FreezeCase{true, false, false},
                                           FreezeCase{false, true, true},
                                           FreezeCase{false, false, true}));

TEST_F(PhysicsTest, FreezingInTheAirStopsTheBodyWhereItIs) {
  GameObject* box = Box("box", {0, 5}, {1, 1});
  auto* rb = box->GetComponent<RigidBody2D>();
  // The spin gives the box an angle other than zero, so freezing has to keep the current pose and
  // cannot pass by resetting it.
  rb->SetAngularVelocity(90);
  Step(20);
  rb->SetConstraints(true, true, true);
  const Vec2 at = rb->position();
  const float angle = rb->rotation();
  Step(50);
  EXPECT_EQ(rb->position(), at);
  EXPECT_EQ(rb->rotation(), angle);
  EXPECT_EQ(box->transform()->position().xy(), at);
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesExactlyInOneStep) {
  GameObject* o = Box("mover", {0, 0}, {1, 1}, true, BodyType::Kinematic);
  auto* rb = o->GetComponent<RigidBody2D>();
  rb->MovePosition({1.5f, -0.25f});
  rb->MoveRotation(30);
  Step();
  EXPECT_EQ(rb->position(), Vec2(1.5f, -0.25f));
  EXPECT_NEAR(rb->rotation(), 30, 1e-4f);
  // The move must leave no speed behind, or the body would drift on in the following steps.
  EXPECT_EQ(rb->velocity(), Vec2(0, 0));
  // Longer than Box2D lets a body travel in one step.
  rb->MovePosition({1.5f, 5});
  // From y = -0.25 to 5 is 5.25 units in one step of 0.02, or 262.5 units per second, and the
  // arrival must still be exact.
  Step();
  EXPECT_EQ(rb->position(), Vec2(1.5f, 5));
}

// Without compensation both effects would show: gravity adds 9.81 * 0.02 * 0.02, about 0.004, and
// damping of 0.5 takes about 1% off the 0.1 move, or 0.001. Both are far beyond the tolerance of
// 0.00001.
TEST_F(PhysicsTest, DynamicMovePositionCountsGravityAndDamping) {
  GameObject* o = Box("mover", {0, 0}, {1, 1});
  auto* rb = o->GetComponent<RigidBody2D>();
  rb->linearDamping = 0.5f;
  rb->MovePosition({0.1f, 0.1f});
  Step();
  EXPECT_NEAR(rb->position().x, 0.1f, 1e-5f);
  EXPECT_NEAR(rb->position().y, 0.1f, 1e-5f);
}

TEST_F(PhysicsTest, ForceActsForOneStep) {
  GameObject* o = Box("pushed", {0, 0}, {1, 2});  // mass 2
  auto* rb = o->GetComponent<RigidBody2D>();
  rb->gravityScale = 0;
  rb->AddForce({10, 0});
  Step();
  EXPECT_NEAR(rb->velocity().x, 10 / 2.f * 0.02f, 1e-6f);
  // No new force is added before this step. If the first one were still acting, the speed would
  // rise from 0.1 to 0.2.
  Step();
  EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-6f);
}

TEST_F(PhysicsTest, MassFromCollidersAndTheirScale) {
  GameObject* o = Box("box", {0, 0}, {2, 1});
  auto* rb = o->GetComponent<RigidBody2D>();
  Step();
  // Mass is area times density: 2 * 1 at a density of 1. Tripling the x scale below triples the
  // area and so gives 6.
  EXPECT_NEAR(rb->mass(), 2, 1e-5f);
  o->transform()->SetLocalScale({3, 1, 1});
  Step();
  EXPECT_NEAR(rb->mass(), 6, 1e-4f);
  // A capsule counts the overlap of its box and end circles once.
  GameObject* c = scene.CreateObject("capsule");
  auto* crb = c->AddComponent<RigidBody2D>();
  auto* cap = c->AddComponent<CapsuleCollider2D>();
  cap->size = {1, 3};
  cap->density = 2;
  Step();
  // The size of 1 by 3 leaves a middle box of 1 by 2, and the two half circles of radius 0.5 make
  // one disc: 2 + 0.785 = 2.785, doubled by the density to about 5.57.
  EXPECT_NEAR(crb->mass(), 2 * (1 * 2 + 3.14159265f * 0.25f), 1e-4f);
  cap->direction = CapsuleDirection::Horizontal;  // 1 wide, 3 high on its side: a disc of 0.5
  Step();
  EXPECT_NEAR(crb->mass(), 2 * 3.14159265f * 0.25f, 1e-4f);
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheBodyAbove) {
  GameObject* body = scene.CreateObject("body");
  auto* rb = body->AddComponent<RigidBody2D>();
  rb->SetBodyType(BodyType::Kinematic);  // turns about its origin
  GameObject* arm = scene.CreateObject("arm", body->transform());
  arm->transform()->SetLocalPosition({2, 0, 0});
  auto* box = arm->AddComponent<BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), rb);
  // Read before any step has run, so the mass must already include the child's collider.
  EXPECT_NEAR(rb->mass(), 1, 1e-5f);
  rb->MoveRotation(90);
  Step();
  Vec3 p = arm->transform()->position();
  EXPECT_NEAR(p.x, 0, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  // The arm has swung from (2, 0) to (0, 2), and its unit box reaches up to y = 2.5, so the point
  // at 2.4 lies inside it.
  EXPECT_EQ(world().OverlapPointAll({0, 2.4f}, ~0u), std::vector<Collider2D*>{box});
  // Moving the child moves its shape within the body.
  arm->transform()->SetLocalPosition({3, 0, 0});
  // No step runs after the move, so the query itself must take it into account. The box's old
  // place ended at y = 2.5 and did not hold this point.
  EXPECT_EQ(world().OverlapPointAll({0, 3}, ~0u), std::vector<Collider2D*>{box});
}

TEST_F(PhysicsTest, ReparentedColliderJoinsTheBody) {
  GameObject* body = Box("body", {0, 0}, {1, 1}, true, BodyType::Kinematic);
  GameObject* loose = Box("loose", {3, 0}, {1, 1}, false);
  auto* rb = body->GetComponent<RigidBody2D>();
  // The reparented box adds its own mass of 1 to the body's; taking it out again must undo both
  // the attachment and the mass.
  loose->transform()->SetParent(body->transform());
  Step();
  EXPECT_EQ(loose->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
  EXPECT_NEAR(rb->mass(), 2, 1e-5f);
  loose->transform()->SetParent(nullptr);
  Step();
  EXPECT_EQ(loose->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
  EXPECT_NEAR(rb->mass(), 1, 1e-5f);
}

TEST_F(PhysicsTest, InstantiatedCopyGetsItsOwnBody) {
  // As a released stroke: the drawing object is copied, then the copy gets a body.
  GameObject* drawing = scene.CreateObject("drawing");
  auto* poly = drawing->AddComponent<PolygonCollider2D>();
  // A strip of 1 by 0.1, so the copy's mass is 0.1. The original has no body and must stay where
  // it is while the copy falls.
  poly->SetPath({{0, 0}, {1, 0}, {1, 0.1f}, {0, 0.1f}});
  GameObject* parent = scene.CreateObject("lineParent");
  GameObject* copy = scene.Instantiate(drawing, parent->transform());
  auto* rb = copy->AddComponent<RigidBody2D>();
  Step(25);
  EXPECT_LT(copy->transform()->position().y, -0.5f);
  EXPECT_NEAR(rb->mass(), 0.1f, 1e-4f);
  EXPECT_EQ(drawing->transform()->position(), Vec3(0, 0, 0));
  EXPECT_EQ(poly->attachedRigidbody(), nullptr);
  EXPECT_EQ(copy->GetComponent<PolygonCollider2D>()->attachedRigidbody(), rb);
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesAStaticCollider) {
  GameObject* o = Box("box", {0, 5}, {1, 1});
  Step(10);
  const Vec2 at = o->transform()->position().xy();
  scene.DestroyImmediate(o->GetComponent<RigidBody2D>());
  Step(20);
  // The position is compared exactly: without a body, the falling box must stop at once and keep
  // none of its speed.
  EXPECT_EQ(o->transform()->position().xy(), at);
  EXPECT_EQ(world().OverlapPointAll(at, ~0u).size(), 1u);
  // And a new body takes the collider over again.
  o->AddComponent<RigidBody2D>();
  Step(10);
  EXPECT_LT(o->transform()->position().y, at.y - 0.1f);
}

TEST_F(PhysicsTest, TypeChangesAtRunTime) {
  GameObject* o = Box("box", {0, 5}, {1, 1}, true, BodyType::Kinematic);
  auto* rb = o->GetComponent<RigidBody2D>();
  Step(10);
  EXPECT_EQ(rb->position().y, 5);
  rb->SetBodyType(BodyType::Dynamic);
  Step(10);
  EXPECT_LT(rb->position().y, 5);
  rb->SetBodyType(BodyType::Kinematic);  // held where it is, not drifting at its old speed
  const float y = rb->position().y;
  Step(10);
  EXPECT_EQ(rb->position().y, y);
  // Box2D itself gives a kinematic body no mass, yet the component must still report the one that
  // follows from its collider.
  EXPECT_NEAR(rb->mass(), 1, 1e-5f);
}

/// Bit patterns of every body's pose after a run of a small busy scene.
std::vector<uint32_t> RunScene() {
  // Each run builds its own scene and physics world, so the second starts from the same state as
  // the first.
  Scene scene;
  auto& world = PhysicsWorld::Of(scene);
  GameObject* ground = scene.CreateObject("ground");
  ground->transform()->SetPosition({0, -4, 0});
  ground->AddComponent<BoxCollider2D>()->size = {20, 1};
  std::vector<RigidBody2D*> bodies;
  // Two rows of 15, with the second 1.1 higher and each body turned 7 degrees further than the
  // last. Body 16, for example, starts at x = -3 + 0.37 = -2.63 and y = 1.1. Every third body is a
  // circle, the rest are boxes.
  for (int i = 0; i < 30; ++i) {
    GameObject* o = scene.CreateObject("b");
    o->transform()->SetPosition({-3 + 0.37f * (i % 15), static_cast<float>(i / 15) * 1.1f, 0});
    o->transform()->SetRotation(7.f * i);
    bodies.push_back(o->AddComponent<RigidBody2D>());
    if (i % 3 == 0)
      o->AddComponent<CircleCollider2D>()->radius = 0.2f;
    else
      o->AddComponent<BoxCollider2D>()->size = {0.35f, 0.3f};
  }
  GameObject* stroke = scene.CreateObject("stroke");
  stroke->transform()->SetPosition({0, 3, 0});
  bodies.push_back(stroke->AddComponent<RigidBody2D>());
  stroke->AddComponent<PolygonCollider2D>()->SetPath(
      {{0.96f, 1}, {0.96f, 0}, {0, 0.04f}, {0, -0.04f}, {1.04f, 0}, {1.04f, 1}});
  // Steps the scene by hand in a fixed order, with scripts before physics and destruction last.
  // 200 steps are four seconds.
  for (int i = 0; i < 200; ++i) {
    scene.RunStarts();
    scene.RunFixedUpdate();
    world.Step(Clock::kFixedDeltaTime);
    scene.FlushDestroyed();
  }
  std::vector<uint32_t> bits;
  for (auto* rb : bodies)
    for (float v : {rb->position().x, rb->position().y, rb->rotation()}) {
      uint32_t u;
      // Copies the float's bits unchanged, so the comparison also separates 0 from -0 and does not
      // fail on two identical NaNs, as comparing floats would.
      std::memcpy(&u, &v, sizeof u);
      bits.push_back(u);
    }
  return bits;
}

TEST(PhysicsDeterminism, TwoRunsOfTheSameSceneGiveTheSamePosesBitForBit) {
  auto first = RunScene();
  auto second = RunScene();
  // Each of the 31 bodies contributes three values in creation order, so a differing index names
  // its source: index 7 is body 2, y.
  EXPECT_EQ(first, second);
}

}  // namespace physics_body_test
}  // namespace engine
