#pragma once
// Level 43: two props turn in opposite senses from 0.35 s after release; a contact after
// every checkpoint stops them and shows the win, lasting 2.5 s wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_43 : public Level {
  ZEN_COMPONENT(Level_43)
 public:
  engine::Handle<engine::Transform> obj;   ///< turns counter-clockwise
  engine::Handle<engine::Transform> obj1;  ///< turns clockwise
  bool isRun = false;                      ///< turn flag
  bool isK = false;                        ///< pose latch

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
  void FixedUpdate() override;
};
