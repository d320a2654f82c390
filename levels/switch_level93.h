#pragma once
// The one-shot switch of level 93: the first touch or entry of a body with its tag shows
// its off picture and puts each listed object onto its target.
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/type_registry.h"
#include "level_blocks/move_obj_attribute.h"

class Switch_Level93 : public engine::Component {
  ZEN_COMPONENT(Switch_Level93)
 public:
  engine::Handle<engine::SpriteRenderer> sr;  ///< the switch's picture
  engine::Sprite disableSprite;               ///< shown once switched
  std::string collisionTag;                   ///< tag of the bodies that flip it
  std::vector<MoveObjAttribute> moveObjs;     ///< moved onto their targets when it flips
  bool isCollision = false;                   ///< switched

  void OnContactEnter(const engine::Contact& contact) override;
  void OnTriggerEnter(engine::Collider2D* other) override;

 private:
  void Flip(const engine::GameObject* other);
};
