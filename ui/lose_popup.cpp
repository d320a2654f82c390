/*
 * Runs the popup of a lost level: OnOpen goes through the shared steps of ResultPopup, and the
 * button handlers lead on to a replay, the next level or the main menu. Each handler passes its
 * work to WhenCovered as a function that receives the popup. Skipping takes one more step, as
 * SkipLevel runs only from the reward callback.
 */
#include "ui/lose_popup.h"

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "engine/scene/game_object.h"
#include "services/bridge.h"
#include "settings/section_settings.h"
#include "ui/game_play.h"
#include "ui/ui_controller.h"

LosePopup::LosePopup() { tittleRandoms = {"Oh no!", "Poor fellow!", "What a pity!", "Opps!"}; }

void LosePopup::OnOpen() {
  BeginOpen();
  if (auto* sm = SoundManager::instance.Get()) sm->PlayLose();
  DisplayButtons();
  HoldNextButton();
  // Matches the four titles set in the constructor; change the two together.
  PickTitle(4);
  ShowLevelInBoard();
  ScheduleRateCheck();
  ScheduleCrossAds();
}

void LosePopup::OnClose() {
  ResetOnClose();
  if (auto* ui = UIController::instance.Get(); ui && ui->captureCanvasObj)
    ui->captureCanvasObj->SetActive(false);
  gameObject()->SetActive(false);
}

void LosePopup::OnClickRePlay() {
  // The function captures nothing and gets the popup as its base type. The cast below relies on
  // that being the LosePopup whose button was pressed.
  WhenCovered([](ResultPopup& popup) {
    // A loss does not advance currentLevelID: it is the level just lost.
    if (GameController* gc = GameController::instance.Get())
      static_cast<LosePopup&>(popup).ReplayLevel(gc->currentLevelID);
  });
}

void LosePopup::OnClickSkipLevel() {
  WhenCovered([](ResultPopup& popup) {
    // The reward comes back later, so the callback keeps a handle and tests it before touching the
    // popup.
    engine::Handle<LosePopup> self(static_cast<LosePopup*>(&popup));
    // Without a ready video nothing follows and the popup stays open.
    if (Bridge* b = Bridge::instance())
      b->ShowReward([self] {
        if (self) self->SkipLevel();
      });
  });
}

void LosePopup::SkipLevel() {
  // Closing comes first, so the popup is gone on every path below, also without a game controller.
  OnClose();
  GameController* gc = GameController::instance.Get();
  if (!gc) return;
  // The last level has no next one, so the sequence wraps and the normal advance, music and game
  // view steps are left out.
  if (gc->currentLevelID == SectionSettings::TotalLevel) {
    GamePlay::WrapToFirstLevel(*gc);
    return;
  }
  // Progress must advance before the load, because LoadLevel is given currentLevelID as it stands
  // afterwards.
  GamePlay::AdvanceProgress(*gc);
  gc->LoadLevel(gc->currentLevelID);
  if (SoundManager* sm = SoundManager::instance.Get())
    sm->PlayBackgroundSound(sm->listMusicGamePlay);
  if (UIController* ui = UIController::instance.Get(); ui && ui->gamePlay) ui->gamePlay->OnOpen();
}

void LosePopup::OnClickBackToMainMenu() {
  WhenCovered([](ResultPopup& popup) {
    if (UIController* ui = UIController::instance.Get()) ui->BackToMain();
    if (SoundManager* sm = SoundManager::instance.Get())
      sm->PlayBackgroundSound(sm->listMusicMainMenu);
    popup.OnClose();
  });
}

ZEN_REGISTER(LosePopup, engine::Component) {
  DescribeResultPopup(type);
  engine::RegisterHandler<LosePopup>("OnClickRePlay", &LosePopup::OnClickRePlay);
  engine::RegisterHandler<LosePopup>("OnClickSkipLevel", &LosePopup::OnClickSkipLevel);
  engine::RegisterHandler<LosePopup>("OnClickBackToMainMenu", &LosePopup::OnClickBackToMainMenu);
}
