#pragma once
// Checkpoint the drawn stroke (or a "box" body) has to pass.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class LevelTrigger : public engine::Component {
  ZEN_COMPONENT(LevelTrigger)
 public:
  bool pass = false;  ///< a qualifying body has entered
  void TriggerPass() { pass = true; }
  void ResetPass() { pass = false; }
  void Awake() override;
  void OnTriggerEnter(engine::Collider2D* other) override;
};
