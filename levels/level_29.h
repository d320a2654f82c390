#pragma once
// Level 29: a body is pushed left every frame from release; its contact wins once the stroke
// passed every checkpoint, and loses otherwise.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_29 : public Level {
  ZEN_COMPONENT(Level_29)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the body pushed along
  engine::Handle<engine::GameObject> obj;   ///< hidden on a win
  bool isRun = false;                       ///< push flag

  void LevelActionUp() override;
  void LevelActionCollider() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
  void Update() override;
};
