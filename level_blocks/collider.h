#pragma once
// Reporter for the stroke: a "box" body touching it calls the current level's
// LevelActionCollider, a "zindle" stroke entering its area calls LevelActionTrigger.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class Collider : public engine::Component {
  ZEN_COMPONENT(Collider)
 public:
  void OnContactEnter(const engine::Contact& contact) override;
  void OnTriggerEnter(engine::Collider2D* other) override;
};
