/*
 * Handles the in-game buttons and moves the player's progress on. The click handlers act only in
 * the Play state. Back does its work in a fade callback, while hint and skip ask for a rewarded
 * video and continue in a static Grant function. As those steps run later, they look up the shared
 * controllers again instead of keeping pointers from the click.
 */
#include "ui/game_play.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "engine/scene/game_object.h"
#include "engine/ui/handler_registry.h"
#include "services/bridge.h"
#include "settings/section_settings.h"
#include "ui/list_level.h"
#include "ui/ui_controller.h"

namespace {

Level* CurrentLevel() {
  GameController* gc = GameController::instance.Get();
  return gc ? gc->currentLevel.Get() : nullptr;
}

void HideTutorial() {
  if (Level* level = CurrentLevel()) level->HideTutorial();
}

}  // namespace

void GamePlay::OnOpen() {
  gameObject()->SetActive(true);
  if (auto* ui = UIController::instance.Get()) ui->currentState = UIController::State::Play;
}

void GamePlay::OnClose() {
  gameObject()->SetActive(false);
  if (auto* ui = UIController::instance.Get()) ui->currentState = UIController::State::None;
}

// Also false without a UIController, so OnClickSelectLevel can use the instance unchecked after
// this test.
bool GamePlay::IsPlaying() {
  UIController* ui = UIController::instance.Get();
  return ui && ui->currentState == UIController::State::Play;
}

void GamePlay::OnClickSelectLevel() {
  if (!IsPlaying()) return;
  HideTutorial();
  UIController* ui = UIController::instance.Get();
  engine::Handle<GamePlay> self(this);
  ui->StartFadeScreen([self] {
    UIController* ui = UIController::instance.Get();
    // Brings back the hint object that GrantHint hides.
    if (ui && ui->hintObj) ui->hintObj->SetActive(true);
    if (SoundManager* sm = SoundManager::instance.Get())
      sm->PlayBackgroundSound(sm->listMusicSelectLevel);
    if (GameController* gc = GameController::instance.Get()) gc->DestroyLevel();
    // Closing comes before the list opens, because OnClose sets the state to None and would
    // overwrite a state set by that opening.
    if (self) self->OnClose();
    if (ui && ui->listLevel) ui->listLevel->OnOpen(false, false);
  });
}

void GamePlay::OnClickWatchHintVideo() {
  if (!IsPlaying()) return;
  // The callback is static, so it stays valid even if this screen goes away during the video.
  // Without a Bridge nothing is granted.
  if (Bridge* b = Bridge::instance()) b->ShowReward(&GamePlay::GrantHint);
}

void GamePlay::OnClickSkipLevel() {
  if (!IsPlaying()) return;
  if (Bridge* b = Bridge::instance()) b->ShowReward(&GamePlay::GrantSkip);
}

void GamePlay::GrantHint() {
  if (UIController* ui = UIController::instance.Get(); ui && ui->hintObj) {
    // Copied into the callback, since the object may be gone when the fade ends.
    engine::Handle<engine::GameObject> hint = ui->hintObj;
    hint->SetActive(false);
    ui->FadeHintIndicator(0, 0.1f, [hint] {
      if (hint) hint->SetActive(false);
    });
  }
  // Each step checks its own controller, so a missing UI or sound manager does not hold back the
  // hint.
  if (Level* level = CurrentLevel()) level->UseHint();
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayAudioClip(sm->hintButton);
  GameController* gc = GameController::instance.Get();
  if (Bridge* b = Bridge::instance(); b && gc) b->SendEventWatchHintLevel(gc->currentLevelID);
}

void GamePlay::GrantSkip() {
  HideTutorial();
  GameController* gc = GameController::instance.Get();
  if (!gc) return;
  // The last level has no successor, so a skip there returns to the level list.
  if (gc->currentLevelID == SectionSettings::TotalLevel) {
    WrapToFirstLevel(*gc);
    return;
  }
  // Must run before LoadLevel, which is given the level number it has just raised.
  AdvanceProgress(*gc);
  // The screen stays open and the music goes on: no transition.
  gc->LoadLevel(gc->currentLevelID);
}

void GamePlay::AdvanceProgress(GameController& gc, bool markWinAll) {
  int frontier = SectionSettings::LastLevel();
  // Compares the level just finished, so this has to precede the change of currentLevelID. With
  // the frontier at 5, finishing level 5 moves both to 6; replaying level 3 leaves the frontier
  // and moves the current level to 4.
  int newFrontier = gc.currentLevelID == frontier
                        ? std::clamp(frontier + 1, 0, SectionSettings::TotalLevel)
                        : frontier;
  gc.currentLevelID = std::clamp(gc.currentLevelID + 1, 0, SectionSettings::TotalLevel);
  // Passes -1 for a frontier that did not move, as on a replay or at the last level.
  SectionSettings::SetProgress(newFrontier != frontier ? newFrontier : -1, gc.currentLevelID,
                               markWinAll && newFrontier == SectionSettings::TotalLevel);
}

// Goes round AdvanceProgress, which would clamp at the last level, and stores only the current
// level.
void GamePlay::WrapToFirstLevel(GameController& gc) {
  gc.currentLevelID = 1;
  gc.DestroyLevel();
  SectionSettings::SetCurrentLevel(1);
  if (UIController* ui = UIController::instance.Get(); ui && ui->listLevel)
    ui->listLevel->OnOpen(true, false);
  if (SoundManager* sm = SoundManager::instance.Get())
    sm->PlayBackgroundSound(sm->listMusicSelectLevel);
}

ZEN_REGISTER(GamePlay, engine::Component) {
  type.Field("levelName", &GamePlay::levelName);
  type.Field("btnBack", &GamePlay::btnBack);
  type.Field("btnSkip", &GamePlay::btnSkip);
  type.Field("btnHint", &GamePlay::btnHint);
  engine::RegisterHandler<GamePlay>("OnClickSelectLevel", &GamePlay::OnClickSelectLevel);
  engine::RegisterHandler<GamePlay>("OnClickWatchHintVideo", &GamePlay::OnClickWatchHintVideo);
  engine::RegisterHandler<GamePlay>("OnClickSkipLevel", &GamePlay::OnClickSkipLevel);
}
