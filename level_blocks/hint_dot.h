#pragma once
// One dot of the drawing hint; the dots in the level's list order form the hint path.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class HintDot : public engine::Component {
  ZEN_COMPONENT(HintDot)
 public:
  bool pass = false;  ///< the dot has pulsed
  void UseHint() { gameObject()->SetActive(true); }
  void HideHint() { gameObject()->SetActive(false); }
  /// Pulses once: uniform scale to 1.5 over 0.25 s, then back to 1.
  void UpdateWhenCollision();
  void ResetPass() { pass = false; }
};
