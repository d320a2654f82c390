/*
 * Handles a won level from the moment the popup opens until the player leaves it. OnOpen stores
 * the result, advances the progress, shrinks the level into the board and schedules the rate check
 * and cross-promotion. The buttons then replay, show the best line, go on or share. Two level
 * numbers matter: currentLevelID is moved by the progress step, while loadedLevelNumber is what
 * records are filed under.
 */
#include "ui/win_popup.h"

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "core/solution.h"
#include "core/stroke_recorder.h"
#include "core/stroke_replay.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tweens.h"
#include "settings/level_records.h"
#include "settings/section_settings.h"
#include "ui/game_play.h"
#include "ui/image_capturing.h"
#include "ui/ui_controller.h"

WinPopup::WinPopup() {
  tittleRandoms = {"Very Impressive!", "Amazing !", "Righteous Distress", "So Good", "So Easy"};
}

void WinPopup::OnOpen() {
  GameController* gc = GameController::instance.Get();
  BeginOpen();
  engine::log::Info("lv =" + std::to_string(gc ? gc->currentLevelID : 0));
  if (auto* sm = SoundManager::instance.Get()) sm->PlayWin();
  DisplayButtons();
  KeepWin();
  AdvanceProgress();
  HoldNextButton();
  PickTitle(5);
  float s = ShowLevelInBoard();
  if (Level* level = gc ? gc->currentLevel.Get() : nullptr) {
    // The list is copied into the callback, so the effects can start without touching the popup.
    // They wait for the shrink to finish, and without a level they do not play.
    std::vector<engine::Handle<engine::ParticleSystem>> fx = fxWin;
    engine::DoScale(level->transform(), {s, s, s}, kShowTime).OnComplete([fx] {
      for (auto& f : fx)
        if (f) f->Play(true);
    });
  }
  ScheduleRateCheck();
  ScheduleCrossAds();
}

void WinPopup::AdvanceProgress() {
  GameController* gc = GameController::instance.Get();
  if (!gc) return;
  GamePlay::AdvanceProgress(*gc, true);
}

void WinPopup::KeepWin() {
  GameController* gc = GameController::instance.Get();
  Level* level = gc ? gc->currentLevel.Get() : nullptr;
  // Starting from 0 means that with no level the row shows no stars instead of the previous win's
  // count.
  stars_ = 0;
  if (level) {
    stars_ = LevelStars::For(level->dist, LevelStars::ParOf(*level));
    StrokeRecorder* recorder = StrokeRecorder::instance.Get();
    std::optional<Solution> stroke = recorder ? recorder->LastStroke() : std::nullopt;
    if (stroke) LevelRecords::RecordWin(gc->loadedLevelNumber, stars_, *stroke);
    // The code is set even without a stroke, so one from an earlier win does not stay behind.
    ImageCapturing::SetShareCode(stroke ? stroke->Encode() : "");
  }
  if (StarRow* row = starRow.Get()) row->Show(stars_);
  // The best line is looked up after RecordWin, so a stroke stored just now can already enable the
  // button. One kept from an earlier win enables it too.
  if (engine::GameObject* b = buttonMyLine.Get())
    b->SetActive(gc && LevelRecords::BestSolution(gc->loadedLevelNumber).has_value());
}

void WinPopup::OnClickShowMyLine() {
  GameController* gc = GameController::instance.Get();
  if (!gc) return;
  // Level number and solution are copied now because the step runs later, under the cover. The
  // static_cast there holds because WhenCovered passes back this same popup.
  const int level = gc->loadedLevelNumber;
  std::optional<Solution> best = LevelRecords::BestSolution(level);
  if (!best) return;
  WhenCovered([level, best](ResultPopup& popup) {
    static_cast<WinPopup&>(popup).ReplayLevel(level);
    // The replay starts last, once ReplayLevel has closed the popup and loaded the level it draws
    // on.
    if (StrokeReplay* replay = StrokeReplay::instance.Get()) replay->Play(*best);
  });
}

void WinPopup::OnClose() {
  for (auto& f : fxWin)
    if (f) f->Stop(true);
  ResetOnClose();
  gameObject()->SetActive(false);
}

void WinPopup::OnClickNextLevel() {
  WhenCovered([](ResultPopup& popup) {
    // Closing comes first, so the level root regains its scale and position before another level
    // is loaded.
    popup.OnClose();
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    // currentLevelID stays at the last level when that one was won.
    if (gc->currentLevelID != SectionSettings::TotalLevel || gc->playBefore) {
      if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayAudioClip(sm->nextPageLv);
      gc->NextLevel();
      if (UIController* ui = UIController::instance.Get(); ui && ui->gamePlay)
        ui->gamePlay->OnOpen();
    } else {
      engine::log::Info("fix");
      GamePlay::WrapToFirstLevel(*gc);
    }
  });
}

void WinPopup::OnClickRePlay() {
  WhenCovered([](ResultPopup& popup) {
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    // Opening the popup moved currentLevelID past the level just won, except after the
    // last level; a level script that set isWin replays the level after it.
    int n = gc->currentLevelID - 1;
    // After winning level 7 the ID is 8, so n is 7. After a first win of the last level the ID has
    // not moved, and subtracting 1 would replay the level before it.
    if (gc->currentLevelID == SectionSettings::TotalLevel && !gc->playBefore)
      n = SectionSettings::TotalLevel;
    // This check comes last because it overrides both results above.
    if (Level* level = gc->currentLevel.Get(); level && level->isWin) n = gc->currentLevelID;
    static_cast<WinPopup&>(popup).ReplayLevel(n);
  });
}

// The delay belongs to the popup and starts after the canvas is switched on; the game controller
// then takes the picture.
void WinPopup::OnClickButtonShare() {
  if (UIController* ui = UIController::instance.Get(); ui && ui->captureCanvasObj)
    ui->captureCanvasObj->SetActive(true);
  // The canvas is drawn before the picture is taken.
  engine::TaskUtil::Delay(
      this,
      [] {
        if (GameController* gc = GameController::instance.Get()) gc->CapturePose2WhenWin();
      },
      kShareDelay);
}

ZEN_REGISTER(WinPopup, engine::Component) {
  // T is deduced from the builder as WinPopup, so the shared fields and the select-level handler
  // are registered for this concrete type.
  DescribeResultPopup(type);
  type.Field("fxWin", &WinPopup::fxWin);
  type.Field("starRow", &WinPopup::starRow);
  type.Field("buttonMyLine", &WinPopup::buttonMyLine);
  engine::RegisterHandler<WinPopup>("OnClickShowMyLine", &WinPopup::OnClickShowMyLine);
  engine::RegisterHandler<WinPopup>("OnClickNextLevel", &WinPopup::OnClickNextLevel);
  engine::RegisterHandler<WinPopup>("OnClickRePlay", &WinPopup::OnClickRePlay);
  engine::RegisterHandler<WinPopup>("OnClickButtonShare", &WinPopup::OnClickButtonShare);
}
