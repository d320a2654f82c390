#pragma once
// Level 31: a contact releases the prop; no win by 2.5 s loses.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_31 : public Level {
  ZEN_COMPONENT(Level_31)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the released prop

  void LevelActionCollider() override;
  void LevelAction() override;
  void LevelActionWin() override;
};
