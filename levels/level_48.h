#pragma once
// Level 48: a prop drops at LevelAction; it must reach a win area within 1.5 s.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_48 : public Level {
  ZEN_COMPONENT(Level_48)
 public:
  engine::Handle<engine::RigidBody2D> rig;
  bool isRun = false;  ///< pose latch

  void LevelAction() override;
  void LevelActionLose() override;
  void LevelActionWin() override;
};
