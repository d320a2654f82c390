#pragma once
// Level 11: a character walks from 0.8 s; lasting to 2.5 s without any verdict wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_11 : public Level {
  ZEN_COMPONENT(Level_11)
 public:
  engine::Handle<engine::Transform> nc;  ///< the walking character
  bool isRun = false;                    ///< walk flag

  void LevelAction() override;
  void LevelActionLose() override;
  void Update() override;
};
