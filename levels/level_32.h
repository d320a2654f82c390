#pragma once
// Level 32: a prop drops 0.1 s after release; the stroke through every checkpoint freezes at
// 0.3 s; no win by 2.5 s loses.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_32 : public Level {
  ZEN_COMPONENT(Level_32)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the released prop

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionWin() override;
};
