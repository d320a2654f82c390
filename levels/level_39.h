#pragma once
// Level 39: a contact starts a turn that wins; without one, the prop turns back from 0.4 s
// and the level is lost at 2 s.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_39 : public Level {
  ZEN_COMPONENT(Level_39)
 public:
  engine::Handle<engine::Transform> obj;  ///< the turning prop
  engine::Handle<engine::Transform> ob;   ///< hidden on a contact
  bool isRun = false;                     ///< turn flag (forward)
  bool isK1 = false;                      ///< turn flag (back)
  bool isK = false;                       ///< verdict latch

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
  void FixedUpdate() override;
};
