#pragma once
// A trap that moves its body toward a target while level 37's script runs.
#include "engine/physics/rigid_body.h"
#include "engine/scene/type_registry.h"
#include "levels/level_37.h"

class MoveTrap : public engine::Component {
  ZEN_COMPONENT(MoveTrap)
 public:
  engine::Handle<Level_37> lvMe;  ///< the script whose isRun drives the trap
  engine::Handle<engine::RigidBody2D> rb;
  engine::Handle<engine::Transform> targetPos;
  float speed = 4;  ///< world units per second

  void Update() override;
};
