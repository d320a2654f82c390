#pragma once
// Level 41: a prop drops 0.12 s after release; lasting 1.5 s wins with the character's
// win animation, a loss removes the prop.
#include "core/level.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/type_registry.h"

class Level_41 : public Level {
  ZEN_COMPONENT(Level_41)
 public:
  engine::Handle<engine::RigidBody2D> rig;         ///< the released prop
  engine::Handle<engine::SkeletonAnimation> skel;  ///< the character
  engine::Handle<engine::GameObject> ob;           ///< shown on a win

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionLose() override;
};
