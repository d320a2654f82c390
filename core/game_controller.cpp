/*
 * Keeps one level in play at a time, passes the pointer to the line while the UI is in its Play
 * state, and ends the level with a delayed win or lose sequence. LoadLevel sets Play; CheckWin and
 * CheckLose set None, which cuts off input before the delayed steps run. The level's
 * isCheckLoseWin flag lets only the first verdict through. The delayed steps look up the level, UI
 * and popups when they fire, through handles and static instances, because these may have gone by
 * then.
 */
#include "core/game_controller.h"

#include <cmath>

#include "audio/sound_manager.h"
#include "core/level.h"
#include "core/line.h"
#include "engine/input/pointer.h"
#include "engine/log/log.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "services/bridge.h"
#include "settings/section_settings.h"
#include "ui/game_play.h"
#include "ui/image_capturing.h"
#include "ui/lose_popup.h"
#include "ui/ui_controller.h"
#include "ui/win_popup.h"

using engine::TaskUtil;

engine::Handle<GameController> GameController::instance;

void GameController::Awake() {
  instance = this;
  engine::Input::SetMultiTouchEnabled(false);
  if (unlockAllLevel) {
    SectionSettings::SetProgress(SectionSettings::TotalLevel, SectionSettings::TotalLevel, true);
    currentLevelID = SectionSettings::CurrentLevel();
  }
}

float GameController::RoundAspect(double aspect) {
  // std::nearbyint rounds halves to even in the default rounding mode.
  return static_cast<float>(std::nearbyint(aspect * 100.0) / 100.0);
}

float GameController::CurrentScreenAspect() const {
  // The cast comes before the division; dividing the integers would give 0 for any portrait
  // screen.
  return RoundAspect(static_cast<double>(engine::Screen::width()) / engine::Screen::height());
}

void GameController::Start() {
  currentLevelID = SectionSettings::CurrentLevel();
  float a = CurrentScreenAspect();
  UIController* ui = UIController::instance.Get();
  // Screens narrower than 0.56 scale by width, wider ones by height; at exactly 0.56 the scalers
  // keep the values they have. 1080 x 2160 gives 0.5 and moves the hint by 50, 1080 x 2400 gives
  // 0.45 and moves it by 100.
  if (a < 0.56f) {
    if (screenScaler) screenScaler->matchWidthOrHeight = 0;
    if (captureScaler) captureScaler->matchWidthOrHeight = 0;
    if (ui && ui->hintObj) {
      engine::Transform* t = ui->hintObj->transform();
      // Up, away from the level's instruction, which moves down the screen as the level
      // content shrinks: the indicator is anchored to the top edge and UI y points down.
      engine::Vec3 p = t->localPosition();
      t->SetLocalPosition({p.x, p.y - (a <= 0.47f ? 100.f : 50.f), p.z});
    }
  } else if (a > 0.56f) {
    if (screenScaler) screenScaler->matchWidthOrHeight = 1;
    if (captureScaler) captureScaler->matchWidthOrHeight = 1;
  }
}

void GameController::Update() {
  UIController* ui = UIController::instance.Get();
  if (!ui || ui->currentState != UIController::State::Play || !line) return;
  const engine::PointerState& p = engine::Input::Pointer();
  if (p.down) {
    // Held and up count only after a press seen here, so a finger that went down before play began
    // does not start a stroke. The chain sends the line at most one call per frame.
    isMousePressed = true;
    line->MouseDown();
  } else if (p.held && isMousePressed) {
    line->MouseEnter();
  } else if (p.up && isMousePressed) {
    isMousePressed = false;
    line->MouseUp();
  }
}

// Switches the UI to Play, removes the old level, then creates the new one. If the scene cannot be
// created, loadedLevelNumber is 0 and currentLevel empty, but currentLevelID still takes the new
// number, so ReloadLevel tries the same level again.
void GameController::LoadLevel(int id) {
  engine::log::Info(std::to_string(id));
  UIController* ui = UIController::instance.Get();
  GamePlay* gp = ui ? ui->gamePlay.Get() : nullptr;
  if (gp && gp->levelName) gp->levelName->text = "Level " + std::to_string(id);
  if (ui) ui->currentState = UIController::State::Play;
  if (gp) {
    for (auto* b : {gp->btnBack.Get(), gp->btnHint.Get(), gp->btnSkip.Get()})
      if (b) b->SetEnabled(true);
  }
  if (ui && ui->hintObj) {
    // FadeOutHintIndicator ends by switching the indicator off, so it has to be active again
    // before it fades in.
    ui->hintObj->SetActive(true);
    ui->FadeHintIndicator(1, 0.1f, nullptr);
  }
  DestroyLevel();
  std::string path = std::string(LevelPath) + std::to_string(id);
  engine::GameObject* root = engine::SceneLoader::Instantiate(*scene(), path, levelParent.Get());
  loadedLevel = root;
  loadedLevelNumber = root ? id : 0;
  loadedLevelFrame = scene()->clock.frameCount;
  // A root without a Level stays in loadedLevel, so DestroyLevel can still remove it; CheckWin and
  // CheckLose then return early.
  currentLevel = root ? root->GetComponent<Level>() : nullptr;
  if (root && !currentLevel)
    engine::log::Error("level " + std::to_string(id) + " (" + path +
                       ".json) has no Level component on its root");
  currentLevelID = id;
  // True for the last level but one: with a TotalLevel of 96, for level 95.
  playBefore = SectionSettings::TotalLevel == id + 1;
  if (Bridge* b = Bridge::instance()) b->SendEventLoadLevel(currentLevelID);
}

void GameController::DestroyLevel() {
  if (engine::GameObject* o = loadedLevel.Get()) {
    // Out of physics at once: a level loaded from a button press meets the physics steps
    // of the same frame, where the old copy would still collide with the new one.
    o->SetActive(false);
    scene()->Destroy(o);
  }
  // The handles are emptied at once, so a check later in the same frame finds no level. With
  // nothing loaded, the resets and the unloading still run.
  currentLevel.Reset();
  loadedLevel.Reset();
  loadedLevelNumber = 0;
  engine::Resources::UnloadUnused();
}

// Adds nothing to the number: it loads whatever currentLevelID holds, as ReloadLevel does.
void GameController::NextLevel() { LoadLevel(currentLevelID); }
void GameController::ReloadLevel() { LoadLevel(currentLevelID); }

void GameController::FadeOutHintIndicator() {
  UIController* ui = UIController::instance.Get();
  if (!ui || !ui->hintObj) return;
  // The callback keeps its own handle and tests it, since the indicator may be gone when the fade
  // ends.
  engine::Handle<engine::GameObject> hint = ui->hintObj;
  ui->FadeHintIndicator(0, 0.1f, [hint] {
    if (hint) hint->SetActive(false);
  });
}

// The level decides when to call openPopup; if it does so at once, the popup opens 1.5 s after the
// check.
void GameController::ScheduleEndSteps(bool win) {
  engine::Handle<GameController> self(this);
  // 1 s after the check: the pose, the level's own timing, the report; the popup comes
  // 0.5 s after the level's callback. Both steps belong to the controller.
  TaskUtil::Delay(
      this,
      [self, win] {
        if (!self) return;
        // Tests self again because the level may hold this callback for a while before calling it.
        Callback openPopup = [self, win] {
          if (!self) return;
          TaskUtil::Delay(
              self.Get(),
              [win] {
                UIController* ui = UIController::instance.Get();
                if (!ui) return;
                if (ui->gamePlay) ui->gamePlay->OnClose();
                if (win && ui->winPopup) ui->winPopup->OnOpen();
                if (!win && ui->losePopup) ui->losePopup->OnOpen();
              },
              0.5f);
        };
        // Without a current level there is no pose and no popup, but the report below is still
        // sent.
        if (Level* lvl = self->currentLevel.Get()) {
          if (win) {
            lvl->ShowPoseWin();
            lvl->Win(openPopup);
          } else {
            lvl->ShowPoseLose();
            lvl->Lose(openPopup);
          }
        }
        if (Bridge* b = Bridge::instance()) {
          if (win)
            b->SendEventCompleteLevel(self->currentLevelID);
          else
            b->SendEventFailLevel(self->currentLevelID);
        }
      },
      1);
}

// Does nothing without a level or once a verdict has been reached. The flag is set in this call
// and not in the delayed step, so a CheckLose during the 1 s wait is ignored.
void GameController::CheckWin() {
  engine::log::Info("CheckWin");
  Level* level = currentLevel.Get();
  if (!level || level->isCheckLoseWin) return;
  if (auto* ui = UIController::instance.Get()) ui->currentState = UIController::State::None;
  level->TickObj();
  level->HideHint();
  FadeOutHintIndicator();
  ScheduleEndSteps(true);
  level->isCheckLoseWin = true;
  if (currentLevelID == 1) SectionSettings::SetIsShowTutorial(true);
}

// Shares the guard and the end steps with CheckWin, but leaves out TickObj, HideHint and the
// tutorial flag.
void GameController::CheckLose() {
  Level* level = currentLevel.Get();
  if (!level || level->isCheckLoseWin) return;
  if (auto* ui = UIController::instance.Get()) ui->currentState = UIController::State::None;
  FadeOutHintIndicator();
  ScheduleEndSteps(false);
  level->isCheckLoseWin = true;
}

void GameController::PlaySoundHint() {
  if (auto* sm = SoundManager::instance.Get()) sm->PlayAudioClip(sm->hintButton);
}

void GameController::CapturePose2WhenWin() {
  ImageCapturing* capture = imageCapturing.Get();
  if (!capture) {
    engine::log::Error("GameController: no ImageCapturing to take the screenshot");
    return;
  }
  // The size is read at the moment of the call, so the rectangle fits the current screen: 1080 x
  // 1920 gives {0, 0, 1080, 1920}.
  capture->TakeLevelScreenshot({0, 0, static_cast<float>(engine::Screen::width()),
                                static_cast<float>(engine::Screen::height())});
}

// The level handles, the loaded number and the load frame are not registered; LoadLevel fills them
// while the game runs.
ZEN_REGISTER(GameController, engine::Component) {
  type.Field("line", &GameController::line);
  type.Field("levelParent", &GameController::levelParent);
  type.Field("handTutorial", &GameController::handTutorial);
  type.Field("screenScaler", &GameController::screenScaler);
  type.Field("captureScaler", &GameController::captureScaler);
  type.Field("imageCapturing", &GameController::imageCapturing);
  type.Field("currentLevelID", &GameController::currentLevelID);
  type.Field("unlockAllLevel", &GameController::unlockAllLevel);
  type.Field("playBefore", &GameController::playBefore);
  type.Field("isMousePressed", &GameController::isMousePressed);
}
