#pragma once
// Goal area of level 5: the drawn stroke ("zindle") entering it wins.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class Lv5Trigger : public engine::Component {
  ZEN_COMPONENT(Lv5Trigger)
 public:
  void OnTriggerEnter(engine::Collider2D* other) override;
};
