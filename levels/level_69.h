#pragma once
// Level 69: a spawner pours copies of a template from the level's creation until the
// level is decided; LevelAction swaps the scenery at 0.3 s and a win must come by 3.5 s.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_69 : public Level {
  ZEN_COMPONENT(Level_69)
 public:
  engine::Handle<engine::GameObject> ob;      ///< spawner template
  engine::Handle<engine::GameObject> parent;  ///< spawn point
  float t = 0;                                ///< spawner timer
  engine::Handle<engine::GameObject> ob1;     ///< shown 0.3 s after LevelAction
  engine::Handle<engine::GameObject> water;   ///< hidden then (may be empty)
  bool isRun = false;                         ///< pose latch, also set at LevelAction
  // This level's own outcome flags, apart from the base's isWin: they stop the spawner.
  bool isWin = false;
  bool isLose = false;

  void LevelAction() override;
  void LevelActionWin() override;
  void LevelActionLose() override;
  void Update() override;
};
