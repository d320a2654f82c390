// Contact and trigger events: which body-type pairs report, exits when a body leaves by any
// means, the spurious exit and enter of a type change, fast bodies through thin triggers, and
// handlers that destroy objects while events are being delivered.
#include <algorithm>
#include <optional>

#include "engine/scene/game_object.h"
#include "tests/engine/physics_fixture.h"

namespace engine {
namespace physics_events_test {

using Log = std::vector<std::string>;

/// Kind of body behind a collider: none (a plain static collider) or a rigid body type.
using Kind = std::optional<BodyType>;

const char* Name(const Kind& k) {
  if (!k) return "none";
  switch (*k) {
    case BodyType::Dynamic:
      return "dynamic";
    case BodyType::Kinematic:
      return "kinematic";
    case BodyType::Static:
      return "static";
  }
  return "?";
}

struct PairCase {
  Kind area, other;
  bool reported;  // at least one dynamic body
};

class PairEvents : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
 protected:
  GameObject* Make(const std::string& name, const Kind& kind, bool trigger) {
    GameObject* o =
        Box(name, {0, 0}, {1, 1}, kind.has_value(), kind.value_or(BodyType::Static), trigger);
    if (auto* rb = o->GetComponent<RigidBody2D>()) rb->gravityScale = 0;
    Listen(o);
    return o;
  }
};

TEST_P(PairEvents, TriggerEnterAndExitOnlyWithADynamicBody) {
  const PairCase& c = GetParam();
  Make("area", c.area, true);
  GameObject* other = Make("other", c.other, false);
  Step(2);
  Log in = c.reported ? Log{"area enter other", "other enter area"} : Log{};
  EXPECT_EQ(TakeLog(), in);
  // Moved away through its transform, as game code does.
  other->transform()->SetPosition({5, 0, 0});
  Step(3);
  Log out = c.reported ? Log{"area exit other", "other exit area"} : Log{};
  EXPECT_EQ(TakeLog(), out);
}

TEST_P(PairEvents, ContactOnlyWithADynamicBody) {
  const PairCase& c = GetParam();
  Make("a", c.area, false);
  Make("b", c.other, false);
  Step(2);
  Log expected = c.reported ? Log{"a contact b", "b contact a"} : Log{};
  EXPECT_EQ(TakeLog(), expected);
}

std::vector<PairCase> AllPairs() {
  const Kind kinds[] = {std::nullopt, BodyType::Static, BodyType::Kinematic, BodyType::Dynamic};
  std::vector<PairCase> out;
  for (const Kind& a : kinds)
    for (const Kind& b : kinds)
      out.push_back({a, b, a == BodyType::Dynamic || b == BodyType::Dynamic});
  return out;
}

INSTANTIATE_TEST_SUITE_P(BodyTypes, PairEvents, ::testing::ValuesIn(AllPairs()),
                         [](const auto& info) {
                           return std::string(Name(info.param.area)) + "_" + Name(info.param.other);
                         });

TEST_F(PhysicsTest, ContactReportsNormalTowardsTheOtherAndPoints) {
  Box("ground", {0, -0.5f}, {10, 1}, false);
  GameObject* box = Box("box", {0, 0.6f}, {1, 1});
  EventLog* l = Listen(box);
  Step(10);
  EXPECT_EQ(TakeLog(), Log{"box contact ground"});
  EXPECT_NEAR(l->lastContact.normal.x, 0, 1e-5f);
  EXPECT_NEAR(l->lastContact.normal.y, -1, 1e-5f);  // from the box down to the ground
  EXPECT_EQ(l->lastContact.pointCount, 2);
  EXPECT_NEAR(l->lastContact.points[0].y, 0, 0.02f);
  EXPECT_EQ(l->lastContact.otherCollider->gameObject()->name, "ground");
}

/// A dynamic box resting inside a static trigger area, each entered once.
class LeavingTheArea : public PhysicsTest {
 protected:
  void SetUp() override {
    area = Box("area", {0, 0}, {2, 2}, false, BodyType::Static, true);
    Listen(area);
    box = Box("box", {0, 0}, {0.5f, 0.5f});
    box->GetComponent<RigidBody2D>()->gravityScale = 0;
    Step(2);
    ASSERT_EQ(TakeLog(), Log{"area enter box"});
  }
  GameObject* area = nullptr;
  GameObject* box = nullptr;
};

TEST_F(LeavingTheArea, Deactivated) {
  box->SetActive(false);
  Step();
  EXPECT_EQ(TakeLog(), Log{"area exit box"});
  box->SetActive(true);
  Step(2);
  EXPECT_EQ(TakeLog(), Log{"area enter box"});
}

TEST_F(LeavingTheArea, ColliderDisabled) {
  box->GetComponent<BoxCollider2D>()->SetEnabled(false);
  Step();
  EXPECT_EQ(TakeLog(), Log{"area exit box"});
}

TEST_F(LeavingTheArea, TakenOutOfTheSimulation) {
  auto* rb = box->GetComponent<RigidBody2D>();
  rb->SetSimulated(false);
  Step(3);
  EXPECT_EQ(TakeLog(), Log{"area exit box"});
  EXPECT_TRUE(world().OverlapPointAll({0.1f, 0.1f}, ~0u).size() == 1);  // only the area
  rb->SetSimulated(true);
  Step(2);
  EXPECT_EQ(TakeLog(), Log{"area enter box"});
}

TEST_F(LeavingTheArea, DestroyedAtTheEndOfTheFrame) {
  scene.Destroy(box);
  Step();  // the destroy happens in this step's end of frame
  EXPECT_EQ(TakeLog(), Log{"area exit box"});
  Step(3);
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(LeavingTheArea, MadeKinematicAgainstAStaticArea) {
  // Kinematic against static reports nothing: the box has left.
  box->GetComponent<RigidBody2D>()->SetBodyType(BodyType::Kinematic);
  Step(4);
  EXPECT_EQ(TakeLog(), Log{"area exit box"});
}

TEST_F(LeavingTheArea, RigidBodyRemovedAtOnce) {
  // Its collider stays, as a static one: static against static reports nothing.
  scene.DestroyImmediate(box->GetComponent<RigidBody2D>());
  Step(4);
  EXPECT_EQ(TakeLog(), Log{"area exit box"});
  ASSERT_EQ(world().OverlapPointAll({0.2f, 0.2f}, 1u).size(), 2u);
  EXPECT_EQ(box->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, TypeChangeInsideAnAreaIsNotAnExitAndEnter) {
  GameObject* area = Box("area", {0, 0}, {2, 2}, true, BodyType::Dynamic, true);
  area->GetComponent<RigidBody2D>()->gravityScale = 0;
  Listen(area);
  GameObject* box = Box("box", {0, 0}, {0.5f, 0.5f}, true, BodyType::Kinematic);
  Step(2);
  ASSERT_EQ(TakeLog(), Log{"area enter box"});
  auto* rb = box->GetComponent<RigidBody2D>();
  rb->SetBodyType(BodyType::Dynamic);
  rb->gravityScale = 0;
  Step(4);
  rb->bodyType = BodyType::Kinematic;  // a field write takes effect at the next step
  Step(4);
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(PhysicsTest, BodyMovedByItsTransformEntersAndLeaves) {
  GameObject* area = Box("area", {0, 0}, {1, 1}, false, BodyType::Static, true);
  Listen(area);
  GameObject* box = Box("box", {5, 0}, {0.5f, 0.5f});
  box->GetComponent<RigidBody2D>()->gravityScale = 0;
  Step(60);  // long enough to fall asleep
  box->transform()->SetPosition({0, 0, 0});
  Step(2);
  EXPECT_EQ(TakeLog(), Log{"area enter box"});
  Step(60);
  box->transform()->SetPosition({5, 0, 0});
  Step(2);
  EXPECT_EQ(TakeLog(), Log{"area exit box"});
}

TEST_F(PhysicsTest, AreaMovedOntoASleepingBody) {
  GameObject* area = Box("area", {5, 0}, {1, 1}, false, BodyType::Static, true);
  Listen(area);
  Box("ground", {0, -1}, {20, 1}, false);
  Box("box", {0, 0}, {0.5f, 0.5f});
  Step(100);
  area->transform()->SetPosition({0, 0, 0});
  Step(2);
  EXPECT_EQ(TakeLog(), Log{"area enter box"});
}

TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndTheBodyObject) {
  Box("area", {0, 0}, {1, 1}, false, BodyType::Static, true);
  GameObject* body = scene.CreateObject("body");
  body->transform()->SetPosition({-2, 0, 0});
  body->AddComponent<RigidBody2D>()->gravityScale = 0;
  Listen(body);
  GameObject* part = scene.CreateObject("part", body->transform());
  part->transform()->SetLocalPosition({2, 0, 0});
  part->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  Listen(part);
  Step(2);
  EXPECT_EQ(TakeLog(), (Log{"part enter area", "body enter area"}));
}

struct CrossingCase {
  float speed;  // units per second
  float radius;
};

class FastBody : public PhysicsTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(FastBody, CrossesAThinAreaWithOneEnterAndOneExit) {
  GameObject* area = Box("area", {0, 0}, {0.05f, 2}, false, BodyType::Static, true);
  Listen(area);
  GameObject* ball = Ball("ball", {-3, 0}, GetParam().radius);
  auto* rb = ball->GetComponent<RigidBody2D>();
  rb->gravityScale = 0;
  rb->linearDamping = 0;
  rb->SetVelocity({GetParam().speed, 0});
  Step(static_cast<int>(6 / (GetParam().speed * 0.02f)) + 2);
  EXPECT_GT(rb->position().x, 1);
  EXPECT_EQ(TakeLog(), (Log{"area enter ball", "area exit ball"}));
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastBody,
                         ::testing::Values(CrossingCase{3, 0.1f}, CrossingCase{20, 0.1f},
                                           CrossingCase{90, 0.1f}, CrossingCase{90, 0.02f}));

TEST_F(PhysicsTest, HandlerDestroyingObjectsAtOnceDuringDelivery) {
  GameObject* area = Box("area", {0, 0}, {3, 3}, false, BodyType::Static, true);
  EventLog* l = Listen(area);
  l->onEnter = [&](Collider2D* other) { scene.DestroyImmediate(other->gameObject()); };
  float x = -1;
  for (const char* n : {"b1", "b2", "b3"}) {
    GameObject* b = Box(n, {x, 0}, {0.3f, 0.3f});
    b->GetComponent<RigidBody2D>()->gravityScale = 0;
    Listen(b);
    x += 1;
  }
  Step(3);
  // Each exit comes at once, while the leaving collider can still be named; the destroyed
  // objects hear nothing more, and the other enters of the same step still arrive.
  Log got = TakeLog();
  ASSERT_EQ(got.size(), 6u);
  std::vector<std::string> seen;
  for (size_t i = 0; i < got.size(); i += 2) {
    std::string who = got[i].substr(got[i].rfind(' ') + 1);
    EXPECT_EQ(got[i], "area enter " + who);
    EXPECT_EQ(got[i + 1], "area exit " + who);
    seen.push_back(who);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (Log{"b1", "b2", "b3"}));
}

TEST_F(PhysicsTest, HandlerDestroyingItsOwnAreaAndDisablingABody) {
  GameObject* area = Box("area", {0, 0}, {3, 3}, false, BodyType::Static, true);
  EventLog* l = Listen(area);
  GameObject* b1 = Box("b1", {-0.5f, 0}, {0.3f, 0.3f});
  GameObject* b2 = Box("b2", {0.5f, 0}, {0.3f, 0.3f});
  for (GameObject* b : {b1, b2}) {
    b->GetComponent<RigidBody2D>()->gravityScale = 0;
    Listen(b);
  }
  std::string first;
  l->onEnter = [&](Collider2D* other) {
    first = other->gameObject()->name;
    other->attachedRigidbody()->SetSimulated(false);  // its exit joins this delivery
    scene.Destroy(area);                              // the area hears nothing more
  };
  Step(3);
  ASSERT_FALSE(first.empty());
  const std::string second = first == "b1" ? "b2" : "b1";
  // The second body's exit comes when the area is deleted at the end of the frame.
  EXPECT_EQ(TakeLog(), (Log{"area enter " + first, first + " enter area", second + " enter area",
                            first + " exit area", second + " exit area"}));
}

}  // namespace physics_events_test
}  // namespace engine
