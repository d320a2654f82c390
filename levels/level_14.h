#pragma once
// Level 14: two props drop at 0.8 s; no verdict by 2.5 s wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_14 : public Level {
  ZEN_COMPONENT(Level_14)
 public:
  engine::Handle<engine::RigidBody2D> rig1, rig2;  ///< the props

  void LevelAction() override;
  void LevelActionLose() override;
};
