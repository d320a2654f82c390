#pragma once
// Level 21: a prop drops at release; a level undecided at 2.5 s is lost. One pose per level.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_21 : public Level {
  ZEN_COMPONENT(Level_21)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the prop released at release
  bool isRun = false;                       ///< pose latch

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
