/*
 * Declares a checkpoint whose pass flag stays set until ResetPass; TriggerPass sets it without
 * changing the look.
 */
#pragma once
// Checkpoint passed only by bodies tagged "box".
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class LevelTrigger1 : public engine::Component {
  ZEN_COMPONENT(LevelTrigger1)
 public:
  bool pass = false;
  void TriggerPass() { pass = true; }
  void ResetPass() { pass = false; }
  void Awake() override;
  void OnTriggerEnter(engine::Collider2D* other) override;
};
