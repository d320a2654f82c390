#pragma once
// A body of level 52: a "box" contact once the stroke has passed every checkpoint catches it
// (caught look, held in place); an earlier one lets it fall through for good.
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class Lv52Collider : public engine::Component {
  ZEN_COMPONENT(Lv52Collider)
 public:
  engine::Handle<engine::Transform> flash;  ///< highlight, hidden once caught
  engine::Sprite sp;                        ///< shown once caught

  void OnContactEnter(const engine::Contact& contact) override;
};
