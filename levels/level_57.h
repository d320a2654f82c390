#pragma once
// Level 57: at LevelAction a homing ball (Lv57Ball) sets off toward its target; lasting
// 1.8 s wins, a loss drops a prop and stops the ball.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_57 : public Level {
  ZEN_COMPONENT(Level_57)
 public:
  bool isRun = false;                        ///< run flag, read by the ball
  engine::Handle<engine::RigidBody2D> rig;   ///< dropped on a loss
  engine::Handle<engine::GameObject> flash;  ///< hidden on a loss

  void LevelAction() override;
  void LevelActionLose() override;
};
