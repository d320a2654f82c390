#pragma once
// Level 80: after release a trigger must declare the win within 2.5 s; the win hides the
// objects that stood in the way.
#include <vector>

#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_80 : public Level {
  ZEN_COMPONENT(Level_80)
 public:
  bool isRun = false;                                       ///< pose latch
  std::vector<engine::Handle<engine::GameObject>> offWins;  ///< hidden on a win

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
};
