#pragma once
// Level 45: the released stroke rises at half the normal gravity and a prop drops;
// lasting 2 s wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_45 : public Level {
  ZEN_COMPONENT(Level_45)
 public:
  engine::Handle<engine::RigidBody2D> rig;
  engine::Handle<engine::GameObject> ob;  ///< hidden on a win

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionLose() override;
};
