#pragma once
// Level 22: a contact releases the prop; no win by 2.5 s loses.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_22 : public Level {
  ZEN_COMPONENT(Level_22)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the prop released on a contact
  engine::Handle<engine::GameObject> ob;    ///< hidden on a win

  void LevelActionCollider() override;
  void LevelAction() override;
  void LevelActionWin() override;
};
