#pragma once
// Level 16: a prop slides from 0.8 s until something reports a contact, then drops; no
// verdict by 2.5 s wins.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_16 : public Level {
  ZEN_COMPONENT(Level_16)
 public:
  engine::Handle<engine::Transform> obj;   ///< the moving prop (with a rigid body)
  engine::Handle<engine::Transform> obj1;  ///< hidden at the contact
  bool isRun = false;                      ///< move flag

  void LevelAction() override;
  void LevelActionCollider() override;
  void LevelActionLose() override;
  void Update() override;
};
