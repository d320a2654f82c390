#pragma once
// Level 83: props are released with the stroke; a trigger must declare the win within 3 s.
// A win hides objects, a loss holds the named bodies where they are.
#include <vector>

#include "core/level.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/type_registry.h"

class Level_83 : public Level {
  ZEN_COMPONENT(Level_83)
 public:
  bool isRun = false;                                        ///< pose latch
  std::vector<engine::Handle<engine::RigidBody2D>> rbs;      ///< released at LevelAction
  std::vector<engine::Handle<engine::GameObject>> offWins;   ///< hidden on a win
  std::vector<engine::Handle<engine::RigidBody2D>> rbLoses;  ///< made kinematic on a loss

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
