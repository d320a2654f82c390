#pragma once
// Level 9: a character walks from 0.8 s; without a trigger's win by 2.5 s it loses.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_9 : public Level {
  ZEN_COMPONENT(Level_9)
 public:
  engine::Handle<engine::Transform> nc;  ///< the walking character
  bool isRun = false;                    ///< walk flag

  void LevelAction() override;
  void LevelActionLose() override;
  void Update() override;
};
