#pragma once
// A switch that turns off once, at the first touch or entry of a body with its tag: it
// shows its off picture and hides its objects.
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/type_registry.h"

class Switch : public engine::Component {
  ZEN_COMPONENT(Switch)
 public:
  engine::Handle<engine::SpriteRenderer> sr;  ///< the switch's picture
  engine::Sprite disableSprite;               ///< picture of the switched-off state
  std::string collisionTag;                   ///< tag of the bodies that flip the switch
  std::vector<engine::Handle<engine::GameObject>> hideObjs;
  bool isCollision = false;  ///< the switch has flipped

  void OnContactEnter(const engine::Contact& contact) override;
  void OnTriggerEnter(engine::Collider2D* other) override;

 private:
  void Flip(const engine::GameObject* other);
};
