#pragma once
// Hint checkpoint: remembers that it was reached; scenes and scripts set it.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class LevelHint : public engine::Component {
  ZEN_COMPONENT(LevelHint)
 public:
  bool pass = false;
  void UpdateWhenCollision() { pass = true; }
  void ResetPass() { pass = false; }
};
