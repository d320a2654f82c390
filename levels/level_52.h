#pragma once
// Level 52: a prop drops and a marker shows at LevelAction; lasting 1.8 s wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_52 : public Level {
  ZEN_COMPONENT(Level_52)
 public:
  engine::Handle<engine::RigidBody2D> rig;
  engine::Handle<engine::Transform> ob;  ///< shown at LevelAction

  void LevelAction() override;
  void LevelActionLose() override;
};
