#pragma once
// A homing piece of level 37: it runs toward `Pos` while the level's run flag is set and is
// caught by the first "box" contact.
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "levels/level_37.h"

class Lv37Collider : public engine::Component {
  ZEN_COMPONENT(Lv37Collider)
 public:
  engine::Handle<Level_37> lv37;            ///< the scene's level script
  engine::Handle<engine::Transform> Pos;    ///< the target
  engine::Handle<engine::Transform> flash;  ///< highlight, hidden once caught
  float speed = 0;                          ///< world units per second
  engine::Sprite sp;                        ///< shown once caught

  void Awake() override;
  void Update() override;
  void OnContactEnter(const engine::Contact& contact) override;
};
