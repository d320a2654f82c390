#pragma once
// Reporter for the characters: an "nc" body touching it calls the current level's
// LevelActionCollider, one entering its area calls LevelActionTrigger.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class CollisionObj : public engine::Component {
  ZEN_COMPONENT(CollisionObj)
 public:
  void OnContactEnter(const engine::Contact& contact) override;
  void OnTriggerEnter(engine::Collider2D* other) override;
};
