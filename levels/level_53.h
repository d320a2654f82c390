#pragma once
// Level 53: up to two props drop at LevelAction; the first reported contact decides: a win
// after every checkpoint, else a loss.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_53 : public Level {
  ZEN_COMPONENT(Level_53)
 public:
  engine::Handle<engine::RigidBody2D> rig;   ///< may be empty
  engine::Handle<engine::RigidBody2D> rig1;  ///< may be empty
  engine::Handle<engine::Transform> ob;      ///< may be empty: put where rig1 is on a win
  bool isRun = false;                        ///< lose-pose latch

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
  void LevelActionWin() override;
};
