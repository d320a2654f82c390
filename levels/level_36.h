#pragma once
// Level 36: a prop drops at LevelAction; lasting 2.5 s without a loss wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_36 : public Level {
  ZEN_COMPONENT(Level_36)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the released prop
  bool isK = false;                         ///< latch of the win and of the lose pose

  void LevelAction() override;
  void LevelActionLose() override;
};
