#pragma once
// Level 50: played as level 49 (a prop drops at LevelAction; a trigger must decide within
// 2.5 s, and a win takes the prop away).
#include "engine/scene/type_registry.h"
#include "levels/level_49.h"

class Level_50 : public Level_49 {
  ZEN_COMPONENT(Level_50)
};
