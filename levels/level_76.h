#pragma once
// Level 76: props released at LevelAction; lasting 2.5 s without a loss wins, and a
// loss hides the objects of `offLoses`.
#include <vector>

#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_76 : public Level {
  ZEN_COMPONENT(Level_76)
 public:
  std::vector<engine::Handle<engine::RigidBody2D>> rbs;      ///< released at LevelAction
  std::vector<engine::Handle<engine::GameObject>> offLoses;  ///< hidden on a loss
  bool isRun = false;                                        ///< pose latch

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
