#pragma once
// Homing piece of level 42: from the level's run on it flies toward its target; a "box"
// contact once the stroke has passed every checkpoint stops it, lets it pass through and
// shows its caught look.
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "levels/level_42.h"

class Lv42Collider : public engine::Component {
  ZEN_COMPONENT(Lv42Collider)
 public:
  engine::Handle<Level_42> lv42;
  engine::Handle<engine::Transform> Pos;    ///< the target
  engine::Handle<engine::Transform> flash;  ///< highlight, hidden once caught
  float speed = 0;                          ///< units per second, 4 from creation
  engine::Sprite sp;                        ///< shown once caught

  void Awake() override;
  void Update() override;
  void OnContactEnter(const engine::Contact& contact) override;
};
