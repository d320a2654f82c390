#pragma once
// Level 62: like level 61, but only a level still undecided at 2.5 s loses, and a win
// hides the objects of `offWins`.
#include <vector>

#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_62 : public Level {
  ZEN_COMPONENT(Level_62)
 public:
  std::vector<engine::Handle<engine::RigidBody2D>> rbs;     ///< released at LevelAction
  bool isRun = false;                                       ///< pose latch
  std::vector<engine::Handle<engine::GameObject>> offWins;  ///< hidden on a win

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
