#pragma once
// Level 20: a character walks from 0.8 s and stops at a contact once the stroke passed
// every checkpoint; no verdict by 2 s wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_20 : public Level {
  ZEN_COMPONENT(Level_20)
 public:
  engine::Handle<engine::Transform> nc;     ///< the walking character
  engine::Handle<engine::RigidBody2D> rig;  ///< released at release; may be empty
  bool isRun = false;                       ///< walk flag

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
  void Update() override;
};
