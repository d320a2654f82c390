#pragma once
// Level 30: a prop drops 0.1 s after release; a level undecided at 2.5 s is lost. One pose.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_30 : public Level {
  ZEN_COMPONENT(Level_30)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the released prop
  bool isK = false;                         ///< pose latch

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
