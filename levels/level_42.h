#pragma once
// Level 42: at release a homing piece (Lv42Collider) sets off toward its target; lasting
// 1.8 s wins, a loss hides two props.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_42 : public Level {
  ZEN_COMPONENT(Level_42)
 public:
  bool isRun = false;                      ///< run flag, read by the homing piece
  engine::Handle<engine::GameObject> ob;   ///< hidden on a loss
  engine::Handle<engine::GameObject> ob1;  ///< hidden on a loss

  void LevelAction() override;
  void LevelActionLose() override;

 protected:
  /// The run with its freeze check `freezeAfter` s later.
  void Run(float freezeAfter);
};
