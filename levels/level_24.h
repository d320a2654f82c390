#pragma once
// Level 24: a prop drops at release; the stroke through every checkpoint freezes at 0.3 s;
// no win by 2.5 s loses.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_24 : public Level {
  ZEN_COMPONENT(Level_24)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the released prop

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionWin() override;
};
