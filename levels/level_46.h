#pragma once
// Level 46: a prop drops at release; lasting 2.5 s wins, a contact puts out the highlight.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_46 : public Level {
  ZEN_COMPONENT(Level_46)
 public:
  engine::Handle<engine::RigidBody2D> rig;
  engine::Handle<engine::GameObject> ob;     ///< hidden on a loss
  engine::Handle<engine::GameObject> flash;  ///< the highlight

  void LevelAction() override;
  void LevelActionUp() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
};
