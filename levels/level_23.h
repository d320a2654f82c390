#pragma once
// Level 23: the stroke is judged by its checkpoints at 1.5 s and, passed, stays where it is.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_23 : public Level {
  ZEN_COMPONENT(Level_23)
 public:
  void LevelAction() override;
};
