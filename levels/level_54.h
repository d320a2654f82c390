#pragma once
// Level 54: a prop drops at LevelAction; a contact decides (a win after every checkpoint,
// else a loss), and lasting 2 s without one wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_54 : public Level {
  ZEN_COMPONENT(Level_54)
 public:
  engine::Handle<engine::RigidBody2D> rig;
  engine::Handle<engine::GameObject> ob;   ///< hidden on a loss
  engine::Handle<engine::GameObject> ob1;  ///< hidden on a loss

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
};
