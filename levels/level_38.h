#pragma once
// Level 38: a prop drops at LevelAction; a contact puts the character in place and wins half
// a second later unless the level was lost meanwhile.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_38 : public Level {
  ZEN_COMPONENT(Level_38)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the released prop
  engine::Handle<engine::Transform> nc;     ///< the character
  engine::Handle<engine::Transform> Pos;    ///< where the character goes on a win

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
};
