/*
 * Shows the rate prompt by scaling up its board and, a little later, its close button. OnClose
 * returns both to scale zero, which is where the next opening starts from.
 */
#include "ui/rate_popup.h"

#include "engine/scene/game_object.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/handler_registry.h"
#include "services/bridge.h"
#include "ui/rate_controller.h"
#include "ui/ui_controller.h"

void RatePopup::OnOpen() {
  gameObject()->SetActive(true);
  if (engine::GameObject* board = container.Get())
    engine::DoScale(board->transform(), 1.f, BoardSeconds).SetEase(engine::EaseType::OutBack);
  // The handle is copied for the delayed call, which tests it again before scaling the button.
  engine::Handle<engine::GameObject> close = btnX;
  engine::TaskUtil::Delay(
      this,
      [close] {
        if (close) engine::DoScale(close->transform(), 1.f, CloseSeconds);
      },
      CloseDelay);
  if (UIController* ui = UIController::instance.Get()) ui->FadeInPanel();
}

void RatePopup::OnClose() {
  if (UIController* ui = UIController::instance.Get()) ui->FadeOutPanel();
  for (engine::GameObject* o : {btnX.Get(), container.Get()})
    if (o) {
      // Running tweens are stopped first; one left alive would go on writing the scale and undo
      // the zero set below.
      engine::KillTweens(o);
      o->transform()->SetLocalScale({0, 0, 0});
    }
  gameObject()->SetActive(false);
}

void RatePopup::OnRateButtonClick() {
  // The press itself counts as having rated, whatever the player does afterwards, and it is stored
  // even when there is no Bridge.
  RateController::SetHasRate(true);
  if (Bridge* b = Bridge::instance()) b->OpenRate();
  OnClose();
}

ZEN_REGISTER(RatePopup, engine::Component) {
  type.Field("container", &RatePopup::container);
  type.Field("btnX", &RatePopup::btnX);
  engine::RegisterHandler<RatePopup>("OnClose", &RatePopup::OnClose);
  engine::RegisterHandler<RatePopup>("OnRateButtonClick", &RatePopup::OnRateButtonClick);
}
