#pragma once
// Win area: a character ("nc") entering it asks the current level for the win verdict.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class LevelTriggerWin : public engine::Component {
  ZEN_COMPONENT(LevelTriggerWin)
 public:
  void OnTriggerEnter(engine::Collider2D* other) override;
};
