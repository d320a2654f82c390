#pragma once
// Something held by a character that floats off when he lets go (a balloon): as soon as
// `holder` is a dynamic body, the object rises at `speed` units per second, swaying from
// side to side, and hides once it is `height` units above where it started.
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class FloatAway : public engine::Component {
  ZEN_COMPONENT(FloatAway)
 public:
  engine::Handle<engine::RigidBody2D> holder;
  float speed = 1.6f;  ///< units per second
  float sway = 0.25f;  ///< units to either side
  float height = 6;    ///< risen this far, it is out of sight
  bool isFlying = false;
  float flown = 0;  ///< seconds since it was let go

  void Start() override;
  void Update() override;

 private:
  engine::Vec3 start_;
};
