#pragma once
// A scene stepped the way the frame loop steps it, with helpers to place bodies and a
// component that records the physics events its object hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"

namespace engine {

/// Writes "<object> enter|exit|contact <other object>" lines into a shared log.
class EventLog : public Component {
  ZEN_COMPONENT(EventLog)
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(Collider2D*)> onEnter;  ///< runs after logging an enter
  std::function<void(Collider2D*)> onExit;
  Contact lastContact;

  void OnContactEnter(const Contact& c) override;
  void OnTriggerEnter(Collider2D* other) override;
  void OnTriggerExit(Collider2D* other) override;
};

class PhysicsTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;  // before the scene: its teardown still delivers exits
  Scene scene;

  PhysicsWorld& world() { return PhysicsWorld::Of(scene); }

  /// One fixed step as the frame loop runs it, then the end-of-frame destroys.
  void Step(int steps = 1);

  /// An object at `pos` with a box collider; a rigid body of `type` unless `withBody` is false.
  GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, bool withBody = true,
                  BodyType type = BodyType::Dynamic, bool trigger = false);
  GameObject* Ball(const std::string& name, Vec2 pos, float radius,
                   BodyType type = BodyType::Dynamic, bool trigger = false);
  /// Adds an EventLog writing into `log`.
  EventLog* Listen(GameObject* o);
  /// Log lines since the last call.
  std::vector<std::string> TakeLog();
};

}  // namespace engine
