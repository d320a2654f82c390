#pragma once
// Level 18: a stroke through every checkpoint freezes at once; 1 s after a win the
// strokes move to their place in the picture.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_18 : public Level {
  ZEN_COMPONENT(Level_18)
 public:
  engine::Handle<engine::Transform> Pos;  ///< where the strokes go on a win

  void LevelAction() override;
  void LevelActionWin() override;
};
