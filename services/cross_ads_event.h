#pragma once
// A cross-promotion slot placed in a screen: the container the panel moves into when the
// screen shows it.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_rect.h"

class CrossAdsEvent : public engine::Component {
  ZEN_COMPONENT(CrossAdsEvent)
 public:
  /// Seconds from a show request to the reveal of the video.
  static constexpr float kShowDelay = 0.5f;

  engine::Handle<engine::UIRect> container;

  void ShowCrossAds();
  /// Hides the panel when it is in this slot's container.
  void HideCrossAds();
};
