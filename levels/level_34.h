#pragma once
// Level 34: a prop turns clockwise every physics step from 0.35 s until a contact after every
// checkpoint; lasting 2 s without a loss wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_34 : public Level {
  ZEN_COMPONENT(Level_34)
 public:
  engine::Handle<engine::Transform> obj;  ///< the turning prop
  bool isRun = false;                     ///< turn flag

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
  void FixedUpdate() override;
};
