#pragma once
// Level 61: props released at LevelAction must bring a win within 2.5 s; the stroke
// freezes at 0.8 s when it passed every checkpoint.
#include <vector>

#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_61 : public Level {
  ZEN_COMPONENT(Level_61)
 public:
  std::vector<engine::Handle<engine::RigidBody2D>> rbs;  ///< released at LevelAction
  bool isRun = false;                                    ///< pose latch

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
