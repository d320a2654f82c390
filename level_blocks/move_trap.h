#pragma once
// A trap that moves its body toward a target while the level script that drives it runs.
#include "core/level.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/type_registry.h"

/// The run flag a trap follows; the level script that drives traps (Level_37) implements it.
class TrapRunFlag {
 public:
  /// The script's isRun: the trap moves while it is set.
  virtual bool IsRun() const = 0;

 protected:
  ~TrapRunFlag() = default;
};

class MoveTrap : public engine::Component {
  ZEN_COMPONENT(MoveTrap)
 public:
  engine::Handle<Level> lvMe;  ///< the Level_37 script whose isRun drives the trap
  engine::Handle<engine::RigidBody2D> rb;
  engine::Handle<engine::Transform> targetPos;
  float speed = 4;  ///< world units per second

  /// Names a wrong lvMe in the log: a level without a run flag never moves the trap.
  void Start() override;
  void Update() override;
};
