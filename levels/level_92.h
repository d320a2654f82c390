#pragma once
// Level 92: from release a body homes in on its target through the physics
// while the run flag of `lvMe` is set; a trigger must declare the win
// within 2.5 s. Its poses are not latched: every verdict call hides and shows
// its lists again.
#include <vector>

#include "core/level.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/type_registry.h"

class Level_92 : public Level {
  ZEN_COMPONENT(Level_92)
 public:
  bool isRun = false;                      ///< move flag
  engine::Handle<Level_92> lvMe;           ///< whose isRun drives the move; may be this one
  engine::Handle<engine::RigidBody2D> rb;  ///< the moved body
  engine::Handle<engine::Transform> targetPos;
  float speed = 4;                                           ///< world units per second
  std::vector<engine::Handle<engine::GameObject>> offWin;    ///< hidden on a win
  std::vector<engine::Handle<engine::GameObject>> offLose;   ///< hidden on a loss
  std::vector<engine::Handle<engine::GameObject>> showLose;  ///< shown on a loss

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
  void Update() override;
};
