#pragma once
// Level 28: a prop drops 0.12 s after release; its contact wins with the character's
// animation once the stroke passed every checkpoint, and loses otherwise.
#include "core/level.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/type_registry.h"

class Level_28 : public Level {
  ZEN_COMPONENT(Level_28)
 public:
  engine::Handle<engine::RigidBody2D> rig;         ///< the released prop
  engine::Handle<engine::SkeletonAnimation> skel;  ///< the character
  engine::Handle<engine::GameObject> obj;          ///< shown while the prop falls

  void LevelActionUp() override;
  void LevelActionCollider() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
