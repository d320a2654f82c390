#pragma once
// Level 6: only a trigger's win within 1.5 s of the stroke's verdict counts.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_6 : public Level {
  ZEN_COMPONENT(Level_6)
 public:
  void LevelAction() override;
  void LevelActionWin() override;
};
