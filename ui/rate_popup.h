#pragma once
// The rate prompt: a board that pops in, a rate button that opens the store page, and a
// close button that appears a second later.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class RatePopup : public engine::Component {
  ZEN_COMPONENT(RatePopup)
 public:
  /// Seconds of the board's pop-in.
  static constexpr float BoardSeconds = 0.5f;
  /// Seconds after opening until the close button grows in, and how long it grows.
  static constexpr float CloseDelay = 1.f;
  static constexpr float CloseSeconds = 0.25f;

  engine::Handle<engine::GameObject> container;  ///< the board, scaled from 0 to 1
  engine::Handle<engine::GameObject> btnX;       ///< the close button

  void OnOpen();
  void Show() { OnOpen(); }
  void OnClose();
  /// Rate: remembered for good, then the store page.
  void OnRateButtonClick();
};
