#pragma once
// Level 56: a prop drops at LevelAction; a contact decides (a win after every checkpoint,
// else a loss), and lasting 2.5 s wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_56 : public Level {
  ZEN_COMPONENT(Level_56)
 public:
  engine::Handle<engine::RigidBody2D> rig;
  bool isRun = false;  ///< pose latch

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
};
