#pragma once
// Level 40: two props close in from 0.3 s; a contact after every checkpoint stops them and
// wins; lasting 2.5 s without a loss wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_40 : public Level {
  ZEN_COMPONENT(Level_40)
 public:
  engine::Handle<engine::Transform> ob;   ///< moves right
  engine::Handle<engine::Transform> ob1;  ///< moves left
  bool isRun = false;                     ///< move flag
  bool isK = false;                       ///< verdict latch

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
  void FixedUpdate() override;
};
