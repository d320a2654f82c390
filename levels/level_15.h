#pragma once
// Level 15: the character drops 0.3 s after release; a win puts the marker where it
// stands, a stroke that misses a checkpoint reframes the popup and loses the character.
#include "core/level.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/type_registry.h"

class Level_15 : public Level {
  ZEN_COMPONENT(Level_15)
 public:
  engine::Handle<engine::RigidBody2D> rigNc;       ///< the character's body
  engine::Handle<engine::SkeletonAnimation> skel;  ///< the character
  engine::Handle<engine::Transform> Pos;           ///< new focus point
  engine::Handle<engine::Transform> nc;            ///< placed where the character stands

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
