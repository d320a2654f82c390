#pragma once
// Level 47: a prop drops at LevelAction; a contact after every checkpoint plays the win
// animation, lasting 2.5 s wins.
#include "core/level.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/type_registry.h"

class Level_47 : public Level {
  ZEN_COMPONENT(Level_47)
 public:
  engine::Handle<engine::RigidBody2D> rig;
  engine::Handle<engine::SkeletonAnimation> skel;  ///< the character
  engine::Handle<engine::GameObject> coll;         ///< hidden on a contact

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
};
