#pragma once
// Level 63: parts of the scene (colliders and one body) stay out of play until LevelAction;
// no win within 1.5 s after that asks the game controller for a loss.
#include <vector>

#include "core/level.h"
#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"

class Level_63 : public Level {
  ZEN_COMPONENT(Level_63)
 public:
  std::vector<engine::Handle<engine::Collider2D>> colliders;  ///< enabled at LevelAction
  engine::Handle<engine::RigidBody2D> rb;  ///< put into the simulation at LevelAction

  void LevelAction() override;
  void LevelActionWin() override;
};
