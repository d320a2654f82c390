#pragma once
// Level 79: a still stroke; the level repeats the line's verdict itself 1 s after release.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_79 : public Level {
  ZEN_COMPONENT(Level_79)
 public:
  bool isRun = false;  ///< pose latch

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
