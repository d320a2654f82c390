#pragma once
// Level 55: a stream of copies pours from the creation of the level until the level is decided;
// a win area must be reached within 3.2 s of LevelAction.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_55 : public Level {
  ZEN_COMPONENT(Level_55)
 public:
  engine::Handle<engine::GameObject> ob;      ///< spawner template
  engine::Handle<engine::GameObject> parent;  ///< spawn point
  float t = 0;                                ///< spawner timer
  bool isRun = false;                         ///< pose latch

  void LevelAction() override;
  void LevelActionLose() override;
  void LevelActionWin() override;
  void Update() override;
};
