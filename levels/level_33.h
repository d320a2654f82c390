#pragma once
// Level 33: a prop drops 0.12 s after release; a contact after every checkpoint, or lasting to
// 2.3 s, wins once with the character's animation.
#include "core/level.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/type_registry.h"

class Level_33 : public Level {
  ZEN_COMPONENT(Level_33)
 public:
  engine::Handle<engine::RigidBody2D> rig;         ///< the released prop
  engine::Handle<engine::SkeletonAnimation> skel;  ///< the character
  engine::Handle<engine::GameObject> obj;          ///< shown while the prop falls
  bool isRun = false;                              ///< latch of the win step and of the lose pose

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;

 private:
  /// The win step: at most once, from a contact or the time-out.
  void WinStep();
};
