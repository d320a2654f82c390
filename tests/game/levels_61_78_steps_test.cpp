// The physics-move step: the target is handed to the body for its next physics step and
// reached through the simulation, so walls still stop a dynamic body and nothing moves
// before the step.
#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "levels/steps.h"
#include "tests/support/game_fixture.h"

namespace levels_61_78_steps_test {

using engine::BodyType;
using engine::Handle;
using engine::RigidBody2D;
using engine::Vec2;
using testing_support::GameFixture;

/// A body floating still at `at`, of the given type.
RigidBody2D* Floating(GameFixture& fx, Vec2 at, BodyType type) {
  // With no gravity and no starting speed, a change of position can only come from the move step
  // under test.
  RigidBody2D* rb = fx.DynamicBox("mover", at, {0.5f, 0.5f}, "Untagged");
  rb->bodyType = type;
  rb->gravityScale = 0;
  return rb;
}

TEST(PhysicsMoveStep, TargetIsReachedInTheNextPhysicsStepNotBefore) {
  // Both body types must give the same result. The first frame runs before the move is requested,
  // so the body has already been through a step; the request itself must leave the transform alone
  // until the next one.
  for (BodyType type : {BodyType::Dynamic, BodyType::Kinematic}) {
    SCOPED_TRACE(type == BodyType::Dynamic ? "dynamic" : "kinematic");
    GameFixture fx(engine::Clock::kFixedDeltaTime);  // one physics step per frame
    RigidBody2D* rb = Floating(fx, {0, 0}, type);
    fx.Frame();
    steps::PhysicsMove(Handle<RigidBody2D>(rb), {0.3f, -0.2f});
    EXPECT_EQ(rb->transform()->position().xy(), Vec2(0, 0)) << "not set directly";
    fx.Frame();
    EXPECT_NEAR(rb->position().x, 0.3f, 1e-4f);
    EXPECT_NEAR(rb->position().y, -0.2f, 1e-4f);
    EXPECT_NEAR(rb->transform()->position().x, 0.3f, 1e-4f);
    fx.Frames(5);
    // A dynamic body that kept the speed of its move would travel another 5 x 0.3 = 1.5 in these
    // frames.
    EXPECT_NEAR(rb->position().x, 0.3f, 1e-4f) << "the move lasts one step: no drift after";
  }
}

TEST(PhysicsMoveStep, ByAddsToWhereTheBodyIsAtEachCall) {
  GameFixture fx(engine::Clock::kFixedDeltaTime);
  RigidBody2D* rb = Floating(fx, {1, 2}, BodyType::Kinematic);
  fx.Frame();
  // Each call starts from where the last step left the body: ten times 0.02 from x = 1 gives 1.2.
  // Adding to a remembered start would end at 1.02.
  for (int i = 0; i < 10; ++i) {
    steps::PhysicsMoveBy(Handle<RigidBody2D>(rb), {0.02f, 0});
    fx.Frame();
  }
  EXPECT_NEAR(rb->position().x, 1.2f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 2, 1e-5f);
}

TEST(PhysicsMoveStep, TowardNeverPassesTheTarget) {
  GameFixture fx(engine::Clock::kFixedDeltaTime);
  RigidBody2D* rb = Floating(fx, {0, 0}, BodyType::Kinematic);
  engine::GameObject* target = fx.Object("target");
  target->transform()->SetPosition({0.3f, 0.4f, 0});  // 0.5 away
  fx.Frame();
  // The step of 0.2 covers two fifths of the 0.5 distance, which gives (0.12, 0.16).
  steps::PhysicsMoveToward(Handle<RigidBody2D>(rb), Handle<engine::GameObject>(target), 0.2f);
  fx.Frame();
  EXPECT_NEAR(rb->position().x, 0.12f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 0.16f, 1e-4f);
  // Two of these calls cover the remaining 0.3, the second being cut to 0.1. The other three start
  // on the target, at distance zero, and must leave the body there.
  for (int i = 0; i < 5; ++i) {
    steps::PhysicsMoveToward(Handle<RigidBody2D>(rb), Handle<engine::GameObject>(target), 0.2f);
    fx.Frame();
  }
  EXPECT_NEAR(rb->position().x, 0.3f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 0.4f, 1e-4f);
}

TEST(PhysicsMoveStep, AWallStopsADynamicBodyOnItsWay) {
  GameFixture fx(engine::Clock::kFixedDeltaTime);
  RigidBody2D* rb = Floating(fx, {0, 0}, BodyType::Dynamic);
  fx.StaticBox("wall", {1, 0}, {0.2f, 3}, false);
  fx.Frame();
  // Pushed right 0.05 per step, it would pass x = 1 after 20 steps without the wall.
  for (int i = 0; i < 40; ++i) {
    steps::PhysicsMoveBy(Handle<RigidBody2D>(rb), {0.05f, 0});
    fx.Frame();
  }
  // The wall's left face is at 0.9 and the body's half width is 0.25, so it rests at 0.65, with
  // 0.02 allowed for overlap. Without the wall 40 steps would take it to x = 2.
  EXPECT_LT(rb->position().x, 1 - 0.1f - 0.25f + 0.02f) << "it rests against the wall";
  // Guards against a body that never moved, which would pass the check above.
  EXPECT_GT(rb->position().x, 0.5f);
}

TEST(PhysicsMoveStep, InactiveOrMissingBodiesTakeNoMove) {
  GameFixture fx(engine::Clock::kFixedDeltaTime);
  RigidBody2D* rb = Floating(fx, {0, 0}, BodyType::Kinematic);
  fx.Frame();
  rb->gameObject()->SetActive(false);
  // Requested while the body is inactive, the move must be dropped and not queued: the frames
  // after reactivation would otherwise carry the body to x = 2.
  steps::PhysicsMove(Handle<RigidBody2D>(rb), {2, 0});
  fx.Frames(2);
  rb->gameObject()->SetActive(true);
  fx.Frames(2);
  EXPECT_EQ(rb->position(), Vec2(0, 0)) << "no move left over from while it was hidden";
  // An empty handle and an object without a body must both be accepted quietly; the test only has
  // to get through these calls and the frame after them.
  steps::PhysicsMove(Handle<RigidBody2D>(), {2, 0});
  steps::PhysicsMoveBy(Handle<engine::GameObject>(fx.Object("no body")), {1, 0});
  fx.Frame();
}

}  // namespace levels_61_78_steps_test
