#pragma once
// Homing ball of level 57: from the level's run on it rolls toward its target; a "box"
// contact once the stroke has passed every checkpoint stops it and hands it to gravity.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "levels/level_57.h"

class Lv57Ball : public engine::Component {
  ZEN_COMPONENT(Lv57Ball)
 public:
  engine::Handle<Level_57> lv57;
  engine::Handle<engine::Transform> Pos;    ///< the target
  engine::Handle<engine::Transform> flash;  ///< highlight, hidden once caught
  float speed = 0;                          ///< units per second, 4 from creation

  void Awake() override;
  void Update() override;
  void OnContactEnter(const engine::Contact& contact) override;
};
