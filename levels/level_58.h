#pragma once
// Level 58: a trigger must decide within 2.5 s of LevelAction.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_58 : public Level {
  ZEN_COMPONENT(Level_58)
 public:
  bool isRun = false;  ///< pose latch

  void LevelAction() override;
  void LevelActionLose() override;
  void LevelActionWin() override;
};
