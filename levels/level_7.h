#pragma once
// Level 7: a character walks from 0.8 s; surviving to 2.5 s without a loss wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_7 : public Level {
  ZEN_COMPONENT(Level_7)
 public:
  engine::Handle<engine::Transform> nc;  ///< the walking character
  bool isRun = false;                    ///< walk flag

  void LevelAction() override;
  void LevelActionLose() override;
  void Update() override;
};
