#pragma once
// Level 73: the stroke floats (no gravity) while two bodies close in on each other from
// 0.3 s on; lasting 2.5 s without a loss wins, and a contact once every checkpoint is
// passed stops them and wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_73 : public Level {
  ZEN_COMPONENT(Level_73)
 public:
  engine::Handle<engine::RigidBody2D> ob;   ///< moves right
  engine::Handle<engine::RigidBody2D> ob1;  ///< moves left
  bool isRun = false;                       ///< move flag
  bool isK = false;                         ///< latch of the outcome

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
  void FixedUpdate() override;
};
