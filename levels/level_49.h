#pragma once
// Level 49: a prop drops at LevelAction; a trigger must decide within 2.5 s, and a win
// takes the prop away.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_49 : public Level {
  ZEN_COMPONENT(Level_49)
 public:
  engine::Handle<engine::RigidBody2D> rig;
  bool isRun = false;  ///< pose latch

  void LevelAction() override;
  void LevelActionLose() override;
  void LevelActionWin() override;
};
