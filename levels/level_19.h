#pragma once
// Level 19: a prop and the character drop 0.3 s after release; lasting to 2.35 s without
// a loss wins with the character's win animation.
#include "core/level.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/type_registry.h"

class Level_19 : public Level {
  ZEN_COMPONENT(Level_19)
 public:
  engine::Handle<engine::RigidBody2D> rigNc;       ///< the character's body
  engine::Handle<engine::SkeletonAnimation> skel;  ///< the character
  engine::Handle<engine::Transform> obj;           ///< hidden on a loss
  engine::Handle<engine::Transform> obj1;          ///< the prop (with a rigid body)
  engine::Handle<engine::Transform> obj2;          ///< shown on a win

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
