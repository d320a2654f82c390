#pragma once
// Level 26: two characters drop at release; lasting 2 s without a loss wins. A win trigger
// only hides them; a loss plays their fall and pins them where they are.
#include "core/level.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/type_registry.h"

class Level_26 : public Level {
  ZEN_COMPONENT(Level_26)
 public:
  engine::Handle<engine::SkeletonAnimation>
      skel;  ///< first character, with a body and a capsule collider
  engine::Handle<engine::SkeletonAnimation>
      skel1;  ///< second character, with a body and a capsule collider

  void LevelActionUp() override;
  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
