#pragma once
// Level 77: the released props are pushed along x every physics step until a verdict; a
// win must come within 2.5 s.
#include <vector>

#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_77 : public Level {
  ZEN_COMPONENT(Level_77)
 public:
  std::vector<engine::Handle<engine::RigidBody2D>> rbs;  ///< released and pushed
  bool run = false;                                      ///< push flag
  bool isRun = false;                                    ///< pose latch

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
  void FixedUpdate() override;
};
