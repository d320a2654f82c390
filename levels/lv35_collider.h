#pragma once
// A homing piece of level 35: it runs toward `Pos` while the level's run flag is set and is
// caught by a "box" contact once the stroke has passed every checkpoint.
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "levels/level_35.h"

class Lv35Collider : public engine::Component {
  ZEN_COMPONENT(Lv35Collider)
 public:
  engine::Handle<Level_35> lv35;            ///< the scene's level script
  engine::Handle<engine::Transform> Pos;    ///< the target
  engine::Handle<engine::Transform> flash;  ///< highlight, hidden once caught
  float speed = 0;                          ///< world units per second
  engine::Sprite sp;                        ///< shown once caught

  void Awake() override;
  void Update() override;
  void OnContactEnter(const engine::Contact& contact) override;
};
