#include "ui/ui_controller.h"

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "engine/scene/scene.h"
#include "settings/section_settings.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "ui/game_play.h"
#include "ui/lose_popup.h"
#include "ui/win_popup.h"

engine::Handle<UIController> UIController::instance;

void UIController::Awake() {
  if (!instance) instance = this;
  scene()->clock.targetFrameRate = 60;
}

void UIController::Start() {
  SoundManager* sm = SoundManager::instance.Get();
  GameController* gc = GameController::instance.Get();
  if (SectionSettings::FirstOpen()) {
    SectionSettings::SetFirstOpen(false);
    if (menuObj) menuObj->SetActive(false);
    if (gamePlay) gamePlay->OnOpen();
    if (sm) sm->PlayBackgroundSound(sm->listMusicGamePlay);
    if (gc) gc->LoadLevel(gc->currentLevelID);
  } else if (sm) {
    sm->PlayBackgroundSound(sm->listMusicMainMenu);
  }
}

void UIController::FadeHintIndicator(float alpha, float seconds, std::function<void()> done) {
  engine::GameObject* hint = hintObj.Get();
  if (!hint) return;
  auto* group = hint->GetComponent<engine::CanvasGroup>();
  if (!group) group = hint->AddComponent<engine::CanvasGroup>();
  engine::KillTweens(hint);
  engine::Handle<engine::CanvasGroup> g(group);
  engine::DoFloat(group, [g] { return g ? g->alpha : 0.f; },
                  [g](float a) {
                    if (g) g->alpha = a;
                  },
                  alpha, seconds)
      .OnComplete(std::move(done));
}

ZEN_REGISTER(UIController, engine::Component) {
  type.Field("winPopup", &UIController::winPopup);
  type.Field("losePopup", &UIController::losePopup);
  type.Field("hintObj", &UIController::hintObj);
  type.Field("captureCanvasObj", &UIController::captureCanvasObj);
  type.Field("gamePlay", &UIController::gamePlay);
  type.Field("menuObj", &UIController::menuObj);
}
