#pragma once
// Level 51: played as level 42 (a homing piece, here Lv51Collider, sets off at release;
// lasting 1.8 s wins), with the freeze check at 0.8 s.
#include "engine/scene/type_registry.h"
#include "levels/level_42.h"

class Level_51 : public Level_42 {
  ZEN_COMPONENT(Level_51)
 public:
  void LevelAction() override;
};
