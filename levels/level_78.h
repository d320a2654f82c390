#pragma once
// Level 78: props released at LevelAction; lasting 2.5 s without a loss wins.
#include <vector>

#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_78 : public Level {
  ZEN_COMPONENT(Level_78)
 public:
  std::vector<engine::Handle<engine::RigidBody2D>> rbs;  ///< released at LevelAction
  bool isRun = false;                                    ///< pose latch

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
