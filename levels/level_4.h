#pragma once
// Level 4: a character walks once the stroke is down; no verdict within 2.5 s loses.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_4 : public Level {
  ZEN_COMPONENT(Level_4)
 public:
  engine::Handle<engine::Transform> nc;  ///< the walking character
  bool isRun = false;                    ///< walk flag

  void LevelAction() override;
  void LevelActionLose() override;
  void Update() override;
};
