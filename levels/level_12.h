#pragma once
// Level 12: a prop drops at 0.8 s; no verdict by 2.5 s wins, with a marker put on the prop.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_12 : public Level {
  ZEN_COMPONENT(Level_12)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< the prop
  engine::Handle<engine::Transform> obj;    ///< moved onto the prop at the time-out

  void LevelAction() override;
  void LevelActionLose() override;
};
