#pragma once
// The cross-promotion panel as the screen layout builds it: the video screen, the second
// element shown with it, the name label, the easing of the screen's scale-in, and the click
// that the panel's button runs.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/ease_curve.h"
#include "engine/ui/ui_text.h"

class CrossAdsPrefab : public engine::Component {
  ZEN_COMPONENT(CrossAdsPrefab)
 public:
  engine::Handle<engine::GameObject> tv;              ///< the video screen
  engine::Handle<engine::GameObject> obcrossinstall;  ///< shown with the screen
  engine::Handle<engine::UIText> txtShowName;
  engine::EaseCurve curveIn;  ///< easing of the screen's scale from 0 to 1
  std::function<void()> OnClickCross;

  /// Bound to the panel's button: runs OnClickCross when it is set.
  void ClickCross();
};
