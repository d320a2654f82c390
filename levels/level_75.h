#pragma once
// Level 75: at LevelAction a body joins the simulation and gets one physics step's push;
// lasting 2.5 s without a loss wins, and a reported contact wins at once.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_75 : public Level {
  ZEN_COMPONENT(Level_75)
 public:
  engine::Handle<engine::RigidBody2D> rb;  ///< put into the simulation and pushed
  engine::Vec2 force;                      ///< the push, acting for one physics step

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
