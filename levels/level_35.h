#pragma once
// Level 35: homing pieces (Lv35Collider) run from 0.35 s; a contact stops the run and drops
// the prop; lasting 1.5 s without a loss wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_35 : public Level {
  ZEN_COMPONENT(Level_35)
 public:
  engine::Handle<engine::Transform> obj;   ///< dropped on a contact (carries a rigid body)
  engine::Handle<engine::Transform> obj1;  ///< hidden on a contact
  bool isRun = false;                      ///< run flag of the homing pieces

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
};
