#pragma once
// Level 1: the first drawing tutorial, guided by the slow tutorial hand.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_1 : public Level {
  ZEN_COMPONENT(Level_1)
 public:
  void Awake() override;
  void LevelActionWin() override;
};
