#pragma once
// Level 27: a prop drops 0.12 s after release; a level undecided at 2 s is lost.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_27 : public Level {
  ZEN_COMPONENT(Level_27)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the released prop

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
