#pragma once
// The moving platform of level 86: each physics step it travels 0.02 units
// along x, and it turns once its position has passed a turning point.
#include "engine/physics/rigid_body.h"
#include "engine/scene/type_registry.h"

class Level86MoveObj : public engine::Component {
  ZEN_COMPONENT(Level86MoveObj)
 public:
  static constexpr float kStep = 0.02f;  ///< world units per physics step

  engine::Handle<engine::RigidBody2D> rb;  ///< the moving platform
  engine::Handle<engine::Transform> left;  ///< turning points
  engine::Handle<engine::Transform> right;
  int direction = 1;  ///< 1 to the right, -1 to the left

  void FixedUpdate() override;
};
