#pragma once
// Level 25: a prop drops 0.2 s after release; no win by 2.5 s loses.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_25 : public Level {
  ZEN_COMPONENT(Level_25)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the released prop

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionWin() override;
};
