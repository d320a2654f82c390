#pragma once
// A prop that wiggles when tapped while the level is undecided.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class BtnTap : public engine::Component {
  ZEN_COMPONENT(BtnTap)
 public:
  static constexpr float kAngle = 1.75f;  ///< degrees each way
  static constexpr float kStep = 0.15f;   ///< seconds per swing
  static constexpr int kRuns = 3;

  /// Bound to a tap: three runs of +1.75°, −1.75°, 0° on the local rotation (1.35 s).
  void TapItem();
};
