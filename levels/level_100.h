#pragma once
// A still stroke whose level repeats the line's verdict itself 1 s after release; it has
// no load number of its own, a level scene carries it.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_100 : public Level {
  ZEN_COMPONENT(Level_100)
 public:
  bool isRun = false;  ///< pose latch

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
