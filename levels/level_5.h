#pragma once
// Level 5: the character drops 0.3 s after release; the stroke itself reaching the goal
// area (Lv5Trigger) wins, a stroke that misses a checkpoint reframes the popup and loses
// the character.
#include "core/level.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/type_registry.h"

class Level_5 : public Level {
  ZEN_COMPONENT(Level_5)
 public:
  engine::Handle<engine::RigidBody2D> rigNc;       ///< the character's body
  engine::Handle<engine::SkeletonAnimation> skel;  ///< the character
  engine::Handle<engine::Transform> Pos;           ///< new focus point

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
