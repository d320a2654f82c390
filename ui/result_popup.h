#pragma once
// What the win and lose popups share: their fields, the opening that shows the finished
// level shrunk into the popup's board with a random title, and the buttons that both offer.
// Every button but share changes the screens at the midpoint of a screen transition.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/handler_registry.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "services/cross_ads_event.h"

class ResultPopup : public engine::Component {
 public:
  /// Seconds the popup's buttonNext stays disabled after opening.
  static constexpr float kHoldNext = 1;
  /// Seconds the content fades in and the level moves into the board.
  static constexpr float kShowTime = 0.5f;
  /// Seconds from opening to the rate check.
  static constexpr float kRateCheckDelay = 0.25f;
  /// Seconds from opening to the request for the cross-promotion panel.
  static constexpr float kCrossAdsDelay = 0.1f;

  engine::Handle<engine::CanvasGroup> container;
  engine::Handle<engine::Transform> levelPlay;
  engine::Handle<engine::Transform> boardShowLevel;
  engine::Handle<engine::UIText> tittleText;
  engine::Handle<engine::UIButton> buttonNext;
  std::vector<engine::Handle<engine::GameObject>> listButton;
  engine::Vec2 v{1, 1};
  std::vector<std::string> tittleRandoms;
  engine::Handle<CrossAdsEvent> crossAds;  ///< the popup's cross-promotion slot

  virtual void OnOpen() = 0;
  virtual void OnClose() = 0;
  /// Select level: the level list, without the level.
  void OnClickSelectLevel();

 protected:
  /// Steps shared by both OnOpen: remember the level's scale, show the popup.
  void BeginOpen();
  /// Restarts every button's "Display" animation.
  void DisplayButtons();
  /// Disables buttonNext for the first second.
  void HoldNextButton();
  /// A random title of the first `count` titles.
  void PickTitle(int count);
  /// Fades the content in and moves and shrinks the level into the board; returns the scale.
  float ShowLevelInBoard();
  /// The rate prompt's check, 0.25 s from now, owned by the rate controller.
  static void ScheduleRateCheck();
  /// Shows the cross-promotion slot 0.1 s from now, unless the popup is hidden first.
  void ScheduleCrossAds();
  /// Puts the popup and the level back as they were before OnOpen.
  void ResetOnClose();
  /// Runs `step` on this popup when a screen transition fully covers the screen; nothing
  /// when the popup is gone by then.
  void WhenCovered(std::function<void(ResultPopup&)> step);
  /// Closes the popup and starts level `n` with the gameplay music and screen.
  void ReplayLevel(int n);
};

/// Declares the fields and shared handlers of ResultPopup for a concrete popup type.
template <class T>
void DescribeResultPopup(engine::TypeBuilder<T>& type) {
  type.Field("container", &T::container);
  type.Field("levelPlay", &T::levelPlay);
  type.Field("boardShowLevel", &T::boardShowLevel);
  type.Field("tittleText", &T::tittleText);
  type.Field("buttonNext", &T::buttonNext);
  type.Field("listButton", &T::listButton);
  type.Field("v", &T::v);
  type.Field("tittleRandoms", &T::tittleRandoms);
  type.Field("crossAds", &T::crossAds);
  engine::RegisterHandler<T>("OnClickSelectLevel", &T::OnClickSelectLevel);
}
