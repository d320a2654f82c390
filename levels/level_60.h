#pragma once
// Level 60: a prop moves right from 0.35 s after LevelAction; a contact after every
// checkpoint stops it and shows the win, lasting 2 s wins. Both set isWin, which the win
// popup's replay reads.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_60 : public Level {
  ZEN_COMPONENT(Level_60)
 public:
  engine::Handle<engine::Transform> obj;  ///< the moving prop
  bool isRun = false;                     ///< move flag

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
  void FixedUpdate() override;
};
