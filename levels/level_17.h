#pragma once
// Level 17: 1 s after the stroke, passing either checkpoint list wins; length is not tested.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_17 : public Level {
  ZEN_COMPONENT(Level_17)
 public:
  void LevelAction() override;
};
