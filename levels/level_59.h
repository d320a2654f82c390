#pragma once
// Level 59: 0.3 s after LevelAction a stream starts pouring until the level is decided; a
// win area must be reached within 3.2 s.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_59 : public Level {
  ZEN_COMPONENT(Level_59)
 public:
  engine::Handle<engine::GameObject> ob;      ///< spawner template
  engine::Handle<engine::GameObject> parent;  ///< spawn point
  float t = 0;                                ///< spawner timer
  engine::Handle<engine::GameObject> ob1;     ///< shown when the stream starts
  engine::Handle<engine::GameObject> water;   ///< may be empty: hidden then
  bool isK = false;                           ///< spawner on
  bool isRun = false;                         ///< pose latch, also set at LevelAction

  void LevelAction() override;
  void LevelActionLose() override;
  void LevelActionWin() override;
  void Update() override;
};
