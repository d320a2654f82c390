#pragma once
// Level 2: the second drawing tutorial; a reported contact wins, none within 1.5 s loses.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_2 : public Level {
  ZEN_COMPONENT(Level_2)
 public:
  bool isCollider = false;  ///< a reported contact arrived

  void Awake() override;
  void LevelAction() override;
  void LevelActionCollider() override;
};
