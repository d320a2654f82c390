/*
 * Runs the opening, closing and button steps that the concrete result popups build on. BeginOpen
 * stores the level's scale in v, ShowLevelInBoard derives the shrunken size from it, and
 * ResetOnClose puts it back, so these three belong in that order. Buttons that change screens pass
 * through WhenCovered, which defers their work to the middle of the screen transition. Delayed
 * work holds handles and tests them when it runs, because its target may be gone by then.
 */
#include "ui/result_popup.h"

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "engine/math/random.h"
#include "engine/scene/game_object.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "ui/game_play.h"
#include "ui/list_level.h"
#include "ui/rate_controller.h"
#include "ui/ui_controller.h"

// Each opening needs a ResetOnClose before the next one. Opening again on a level that is still
// shrunk would store 0.9 as the full scale, and the next shrink would give 0.81.
void ResultPopup::BeginOpen() {
  if (levelPlay) {
    engine::Vec3 s = levelPlay->localScale();
    v = {s.x, s.y};
  }
  gameObject()->SetActive(true);
}

void ResultPopup::DisplayButtons() {
  for (auto& b : listButton)
    if (b) engine::TweenAnimation::Restart(b.Get(), "Display");
}

void ResultPopup::HoldNextButton() {
  if (!buttonNext) return;
  buttonNext->SetEnabled(false);
  engine::Handle<engine::UIButton> next = buttonNext;
  engine::TaskUtil::Delay(
      this,
      [next] {
        if (next) next->SetEnabled(true);
      },
      kHoldNext);
}

void ResultPopup::PickTitle(int count) {
  if (!tittleText || tittleRandoms.empty()) return;
  int n = std::min(count, static_cast<int>(tittleRandoms.size()));
  tittleText->text = tittleRandoms[engine::Random::Range(0, n)];
}

float ResultPopup::ShowLevelInBoard() {
  float s = 0.9f * v.x;
  GameController* gc = GameController::instance.Get();
  Level* level = gc ? gc->currentLevel.Get() : nullptr;
  engine::Vec3 p = level && level->offset ? level->offset->position() : engine::Vec3{};
  engine::Vec3 b = boardShowLevel ? boardShowLevel->position() : engine::Vec3{};
  if (container) {
    engine::Handle<engine::CanvasGroup> g = container;
    engine::DoFloat(
        container.Get(), [g] { return g ? g->alpha : 0.f; },
        [g](float a) {
          if (g) g->alpha = a;
        },
        1, kShowTime);
  }
  if (levelPlay) {
    // Scaling by s brings a point at p to p * s, so the root must move by the rest of the way to
    // the board. With s = 0.9, p.x = 2 and b.x = 0, the root goes to x = -1.8 and the level's
    // centre lands on 0.
    engine::DoMove(levelPlay.Get(), b - p * s, kShowTime);
    engine::DoScale(levelPlay.Get(), {s, s, s}, kShowTime);
  }
  return s;
}

void ResultPopup::ScheduleRateCheck() {
  RateController* rc = RateController::instance.Get();
  if (!rc) return;
  engine::Handle<RateController> rate(rc);
  engine::TaskUtil::Delay(
      rc,
      [rate] {
        if (rate) rate->CheckRateStatus();
      },
      kRateCheckDelay);
}

void ResultPopup::ScheduleCrossAds() {
  engine::Handle<CrossAdsEvent> slot = crossAds;
  engine::TaskUtil::Delay(
      this,
      [slot] {
        if (slot) slot->ShowCrossAds();
      },
      kCrossAdsDelay);
}

void ResultPopup::ResetOnClose() {
  if (crossAds) crossAds->HideCrossAds();
  if (container) container->alpha = 0;
  for (auto& b : listButton)
    if (b) b->transform()->SetLocalScale({0, 0, 0});
  if (levelPlay) {
    levelPlay->SetLocalScale({v.x, v.y, 0});
    levelPlay->SetLocalPosition({0, 0, 0});
  }
}

// Without a UIController the step is dropped, so the button does nothing.
void ResultPopup::WhenCovered(std::function<void(ResultPopup&)> step) {
  UIController* ui = UIController::instance.Get();
  if (!ui) return;
  engine::Handle<ResultPopup> self(this);
  ui->StartFadeScreen([self, step] {
    if (self) step(*self);
  });
}

void ResultPopup::OnClickSelectLevel() {
  WhenCovered([](ResultPopup& popup) {
    UIController* ui = UIController::instance.Get();
    if (ui && ui->hintObj) ui->hintObj->SetActive(true);
    if (GameController* gc = GameController::instance.Get()) gc->DestroyLevel();
    if (SoundManager* sm = SoundManager::instance.Get())
      sm->PlayBackgroundSound(sm->listMusicSelectLevel);
    popup.OnClose();
    if (ui && ui->listLevel) ui->listLevel->OnOpen(false, false);
  });
}

void ResultPopup::ReplayLevel(int n) {
  // OnClose is virtual, so the concrete popup's own cleanup runs, and the level root has its
  // stored scale back before level n is loaded.
  OnClose();
  if (SoundManager* sm = SoundManager::instance.Get())
    sm->PlayBackgroundSound(sm->listMusicGamePlay);
  UIController* ui = UIController::instance.Get();
  if (ui && ui->gamePlay) ui->gamePlay->OnOpen();
  if (GameController* gc = GameController::instance.Get()) gc->LoadLevel(n);
}
