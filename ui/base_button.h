#pragma once
// The press animation of the game's buttons: a short bump of the button's scale with the
// click sound, after which the button's action runs. Presses during the bump are dropped.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_event.h"

class BaseButton : public engine::Component {
  ZEN_COMPONENT(BaseButton)
 public:
  /// Seconds of each half of the bump: out to the bumped size, then back.
  static constexpr float kHalfBump = 0.05f;

  engine::UIEvent completedAnimCallback;  ///< the button's action, run when the bump ends
  float percentScale = 110;               ///< bumped size, percent of the button's scale
  bool isAnimRun = false;                 ///< a bump is running
  bool isSound = true;                    ///< play the click sound on press

  /// Bound to the button's press.
  void ButtonClick();
};
