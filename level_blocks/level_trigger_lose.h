#pragma once
// Hazard: a character ("nc") entering its area or touching it asks the current level for
// the lose verdict.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class LevelTriggerLose : public engine::Component {
  ZEN_COMPONENT(LevelTriggerLose)
 public:
  void OnTriggerEnter(engine::Collider2D* other) override;
  void OnContactEnter(const engine::Contact& contact) override;

 private:
  void Touched(const engine::GameObject* other);
};
