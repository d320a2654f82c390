#pragma once
// Level 89: the stroke becomes the character ("nc") for the win and lose areas;
// a win rolls the trolley to its target through the physics, a loss hides
// objects.
#include <vector>

#include "core/level.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/type_registry.h"

class Level_89 : public Level {
  ZEN_COMPONENT(Level_89)
 public:
  static constexpr float kTrolleySeconds = 1;

  bool isRun = false;                                        ///< pose latch
  engine::Handle<engine::RigidBody2D> rbTrolley;             ///< the trolley
  engine::Handle<engine::Transform> trolleyTargetPos;        ///< where it goes on a win
  std::vector<engine::Handle<engine::GameObject>> offLoses;  ///< hidden on a loss

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
