#pragma once
// Level 44: a prop drops 0.12 s after release; a contact plays the win animation and
// swaps the character's capsule for its circle collider; lasting 2.3 s wins.
#include "core/level.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/type_registry.h"

class Level_44 : public Level {
  ZEN_COMPONENT(Level_44)
 public:
  engine::Handle<engine::RigidBody2D> rig;
  engine::Handle<engine::SkeletonAnimation>
      skel;                                ///< the character, with a capsule and a circle collider
  engine::Handle<engine::GameObject> ob;   ///< shown on a win
  engine::Handle<engine::GameObject> ob1;  ///< hidden on a contact

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
};
