#pragma once
// Level 37: homing pieces (Lv37Collider) and traps (MoveTrap) run from LevelAction; lasting
// 1.8 s without a loss wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_37 : public Level {
  ZEN_COMPONENT(Level_37)
 public:
  bool isRun = false;                      ///< run flag of the homing pieces and traps
  engine::Handle<engine::GameObject> ob;   ///< hidden on a loss; may be empty
  engine::Handle<engine::GameObject> ob1;  ///< hidden on a loss; may be empty
  engine::Handle<engine::GameObject> ob2;  ///< hidden on a loss; may be empty

  void LevelAction() override;
  void LevelActionLose() override;
};
