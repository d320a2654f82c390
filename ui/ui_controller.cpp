/*
 * Picks the first screen at start and then moves between the main menu, the level list and the
 * game. Screen changes go through StartFadeScreen, whose callback swaps the screens while the
 * cover hides them; music and the cross-promotion slot change at the press instead. The settings
 * group is driven by two flags, one for the state it is heading to and one that locks its button
 * during the animation. Panel fades run as per-frame routines, while the cover and the hint
 * indicator use tweens.
 */
#include "ui/ui_controller.h"

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/clock.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/handler_registry.h"
#include "services/cross_ads_event.h"
#include "settings/section_settings.h"
#include "ui/game_play.h"
#include "ui/list_level.h"
#include "ui/lose_popup.h"
#include "ui/win_popup.h"

engine::Handle<UIController> UIController::instance;

void UIController::Awake() {
  if (!instance) instance = this;
  scene()->clock.targetFrameRate = 60;
}

void UIController::Start() {
  UpdateSoundState();
  UpdateMusicState();
  SoundManager* sm = SoundManager::instance.Get();
  GameController* gc = GameController::instance.Get();
  // This branch comes first, so a first launch enters its level even when the other conditions
  // hold. The flag is cleared straight away, and later starts fall through to the checks below.
  if (SectionSettings::FirstOpen()) {
    SectionSettings::SetFirstOpen(false);
    HideMainMenu();
    if (gamePlay) gamePlay->OnOpen();
    if (sm) sm->PlayBackgroundSound(sm->listMusicGamePlay);
    if (gc) gc->LoadLevel(gc->currentLevelID);
  } else if (gc && gc->currentLevelID == SectionSettings::TotalLevel) {
    if (listLevel) listLevel->OnOpen(true, false);
    if (sm) sm->PlayBackgroundSound(sm->listMusicSelectLevel);
    HideMainMenu();
  } else if (sm) {
    // The menu is not activated here; this branch relies on it being visible already and only adds
    // its music.
    sm->PlayBackgroundSound(sm->listMusicMainMenu);
  }
  engine::Handle<CrossAdsEvent> slot = crossAds;
  engine::TaskUtil::Delay(
      this,
      [slot] {
        if (slot) slot->ShowCrossAds();
      },
      kCrossAdsDelay);
}

// --- screen transition ---

void UIController::StartFadeScreen(std::function<void()> callback) {
  engine::UIImage* cover = fadeScreen.Get();
  if (!cover) {
    // Without a cover the screens still change, at once.
    if (callback) callback();
    return;
  }
  cover->gameObject()->SetActive(true);
  engine::Handle<UIController> self(this);
  engine::DoFade(cover, 1, kFadeScreenTime)
      .SetEase(engine::EaseType::InBack)
      .OnComplete([self, callback] {
        // Uncovering is started just before the callback, in the same completion step. The
        // callback should therefore finish its screen change directly and not put it off, or the
        // change would show as the cover fades. Both halves together take 0.9 s.
        if (self) self->EndFadeScreen();
        if (callback) callback();
      });
}

void UIController::EndFadeScreen() {
  engine::UIImage* cover = fadeScreen.Get();
  if (!cover) return;
  engine::Handle<engine::UIImage> image(cover);
  engine::DoFade(cover, 0, kFadeScreenTime).SetEase(engine::EaseType::OutBack).OnComplete([image] {
    // The cover stays active through the fade and is switched off at its end, until
    // StartFadeScreen activates it again.
    if (image) image->gameObject()->SetActive(false);
  });
}

// --- main menu ---

void UIController::BackToMain() {
  if (menuObj) menuObj->SetActive(true);
  // The menu returns with its settings group closed and unlocked, whatever state it was left in.
  ResetZoomSetting();
  if (GameController* gc = GameController::instance.Get()) gc->DestroyLevel();
  if (crossAds) crossAds->ShowCrossAds();
}

void UIController::HideMainMenu() {
  if (menuObj) menuObj->SetActive(false);
}

void UIController::OnPlayButtonClick() {
  SoundManager* sm = SoundManager::instance.Get();
  if (sm) sm->PlayAudioClip(sm->playButton);
  engine::Handle<UIController> self(this);
  // The level is loaded and the menu hidden under the cover, whereas the music and the slot below
  // change as soon as the button is pressed.
  StartFadeScreen([self] {
    if (!self) return;
    // Play always starts the frontier, whatever level was played last.
    if (GameController* gc = GameController::instance.Get())
      gc->LoadLevel(SectionSettings::LastLevel());
    self->HideMainMenu();
    if (self->gamePlay) self->gamePlay->OnOpen();
  });
  if (sm) sm->PlayBackgroundSound(sm->listMusicGamePlay);
  if (crossAds) crossAds->HideCrossAds();
}

void UIController::OnClickSelectLevel() {
  engine::Handle<UIController> self(this);
  StartFadeScreen([self] {
    if (!self) return;
    self->HideMainMenu();
    if (self->listLevel) self->listLevel->OnOpen(false, true);
  });
  if (SoundManager* sm = SoundManager::instance.Get())
    sm->PlayBackgroundSound(sm->listMusicSelectLevel);
  if (crossAds) crossAds->HideCrossAds();
}

// --- settings group and switches ---

void UIController::OnSettingButtonClick() {
  // Presses during the 0.5 s lock are ignored, so the "In" and "Out" animations are not started
  // over each other from this button.
  if (isPlaySettingAnim) return;
  if (settingGroupShowing)
    ZoomInSetting();
  else
    ZoomOutSetting();
}

void UIController::ZoomOutSetting() {
  // The flag names the target state and is set before the animation starts, because the timer in
  // PlaySettingAnimation reads it to decide whether to hide the group.
  settingGroupShowing = true;
  if (settingGroup) settingGroup->SetActive(true);
  PlaySettingAnimation("Out");
}

void UIController::ZoomInSetting() {
  // The group stays active here so that its buttons can be seen shrinking; the timer deactivates
  // it afterwards.
  settingGroupShowing = false;
  PlaySettingAnimation("In");
}

void UIController::PlaySettingAnimation(const std::string& id) {
  isPlaySettingAnim = true;
  for (auto& b : listSettingButton)
    if (b) engine::TweenAnimation::Restart(b.Get(), id);
  engine::Handle<UIController> self(this);
  // One timer serves both directions. It reads settingGroupShowing when it fires, so after "Out"
  // it only unlocks the button, and after "In" it also hides the group.
  engine::TaskUtil::Delay(
      this,
      [self] {
        if (!self) return;
        self->isPlaySettingAnim = false;
        // The hidden group leaves the screen once its buttons have shrunk away.
        if (!self->settingGroupShowing && self->settingGroup) self->settingGroup->SetActive(false);
      },
      kSettingLockTime);
}

void UIController::ResetZoomSetting() {
  settingGroupShowing = false;
  isPlaySettingAnim = false;
  for (auto& b : listSettingButton) {
    if (!b) continue;
    engine::TweenAnimation::Rewind(b.Get(), "In");
    engine::TweenAnimation::Rewind(b.Get(), "Out");
    // The zero scale is written after both rewinds, so the buttons end up hidden whatever scale
    // the rewinds leave. The next "Out" then starts from hidden buttons.
    b->transform()->SetLocalScale({0, 0, 0});
  }
  if (settingGroup) settingGroup->SetActive(false);
}

void UIController::OnMusicButtonClick() {
  SoundManager* sm = SoundManager::instance.Get();
  if (!sm) return;
  sm->SetMusicEnable(!sm->MusicEnable());
  // The icon is read back from the sound manager, so it must be refreshed after the switch has
  // been flipped.
  UpdateMusicState();
  // Switching music on starts the main menu's list, as this button belongs to the menu.
  if (sm->MusicEnable())
    sm->PlayBackgroundSound(sm->listMusicMainMenu);
  else
    sm->StopMusicSound();
}

void UIController::OnSoundButtonClick() {
  SoundManager* sm = SoundManager::instance.Get();
  if (!sm) return;
  sm->SetSoundEnable(!sm->SoundEnable());
  UpdateSoundState();
}

void UIController::UpdateMusicState() {
  SoundManager* sm = SoundManager::instance.Get();
  if (sm && musicImage)
    musicImage->sprite = sm->MusicEnable() ? musicEnableSprite : musicDisableSprite;
}

void UIController::UpdateSoundState() {
  SoundManager* sm = SoundManager::instance.Get();
  if (sm && soundImage)
    soundImage->sprite = sm->SoundEnable() ? soundEnableSprite : soundDisableSprite;
}

// --- dimming panel ---

void UIController::FadeInPanel() {
  if (!panelPopup) return;
  panelPopup->gameObject()->SetActive(true);
  FadeIn(kPanelAlpha, panelPopup, 0.2f, nullptr);
}

void UIController::FadeInPanelForLoading() {
  if (!panelPopup) return;
  panelPopup->gameObject()->SetActive(true);
  FadeIn(kPanelAlphaForLoading, panelPopup, 0.1f, nullptr);
}

void UIController::FadeOutPanel() {
  if (!panelPopup) return;
  engine::Handle<engine::UIImage> panel = panelPopup;
  // The panel is deactivated by the callback because FadeOutRoutine stops short of writing alpha
  // 0. Hiding the object is what removes the last faint dimming.
  FadeOut(panelPopup, 0.2f, [panel] {
    if (panel) panel->gameObject()->SetActive(false);
  });
}

engine::TaskHandle UIController::FadeIn(float target, engine::Handle<engine::UIImage> image,
                                        float time, std::function<void()> callback) {
  return engine::Scheduler::Of(*scene()).StartRoutine(
      this, FadeInRoutine(target, std::move(image), time, std::move(callback)));
}

engine::TaskHandle UIController::FadeOut(engine::Handle<engine::UIImage> image, float time,
                                         std::function<void()> onComplete) {
  return engine::Scheduler::Of(*scene()).StartRoutine(
      this, FadeOutRoutine(std::move(image), time, std::move(onComplete)));
}

// The parameters are taken by value because the routine outlives the call that made it; references
// could dangle after the first co_await. If the image disappears midway, the routine ends without
// running the callback.
engine::Routine UIController::FadeInRoutine(float target, engine::Handle<engine::UIImage> image,
                                            float time, std::function<void()> callback) {
  // Starts from 0 whatever the alpha was.
  for (float elapsed = 0; elapsed < time;) {
    if (!image) co_return;
    // With target 0.8, time 0.2 and frames of 0.1 s, the alpha goes 0, 0.4, and then exactly 0.8
    // after the loop. A time of 0 skips the loop, so nothing is divided by zero and the target is
    // set at once.
    image->SetAlpha(target * elapsed / time);
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  if (!image) co_return;
  image->SetAlpha(target);
  if (callback) callback();
}

engine::Routine UIController::FadeOutRoutine(engine::Handle<engine::UIImage> image, float time,
                                             std::function<void()> onComplete) {
  if (!image) co_return;
  const float a0 = image->GetAlpha();
  float p = 0;
  // The first frame keeps the starting alpha, and time is counted from the following one.
  image->SetAlpha(a0);
  co_await engine::NextFrame{};
  for (;;) {
    p += engine::Time::deltaTime() / time;
    // With a0 = 0.8, time 0.2 and frames of 0.05 s, the alpha goes 0.6, 0.4, 0.2 and then the
    // routine ends, leaving 0.2. This test precedes the image check, so onComplete can run after
    // the image has gone and must check its own handle.
    if (p >= 1) {
      if (onComplete) onComplete();
      co_return;
    }
    if (!image) co_return;
    image->SetAlpha(a0 * (1 - p));
    co_await engine::NextFrame{};
  }
}

// --- hint indicator ---

void UIController::FadeHintIndicator(float alpha, float seconds, std::function<void()> done) {
  engine::GameObject* hint = hintObj.Get();
  // Without a hint object the call ends here and done is not run, so callers cannot count on it
  // for work that must happen.
  if (!hint) return;
  auto* group = hint->GetComponent<engine::CanvasGroup>();
  // The group is added on first use, so the hint object need not have one in the scene.
  if (!group) group = hint->AddComponent<engine::CanvasGroup>();
  // Only the alpha tween: the indicator's own animation keeps running.
  engine::TweenSystem::Of(*scene()).Kill(group);
  engine::Handle<engine::CanvasGroup> g(group);
  engine::DoFloat(
      group, [g] { return g ? g->alpha : 0.f; },
      [g](float a) {
        if (g) g->alpha = a;
      },
      alpha, seconds)
      .OnComplete(std::move(done));
}

ZEN_REGISTER(UIController, engine::Component) {
  type.Field("listLevel", &UIController::listLevel);
  type.Field("winPopup", &UIController::winPopup);
  type.Field("losePopup", &UIController::losePopup);
  type.Field("hintObj", &UIController::hintObj);
  type.Field("captureCanvasObj", &UIController::captureCanvasObj);
  type.Field("panelPopup", &UIController::panelPopup);
  type.Field("menuObj", &UIController::menuObj);
  type.Field("fadeScreen", &UIController::fadeScreen);
  type.Field("gamePlay", &UIController::gamePlay);
  type.Field("crossAds", &UIController::crossAds);
  type.Field("listSettingButton", &UIController::listSettingButton);
  type.Field("settingGroup", &UIController::settingGroup);
  type.Field("musicImage", &UIController::musicImage);
  type.Field("musicEnableSprite", &UIController::musicEnableSprite);
  type.Field("musicDisableSprite", &UIController::musicDisableSprite);
  type.Field("soundImage", &UIController::soundImage);
  type.Field("soundEnableSprite", &UIController::soundEnableSprite);
  type.Field("soundDisableSprite", &UIController::soundDisableSprite);
  type.Field("settingGroupShowing", &UIController::settingGroupShowing);
  type.Field("isPlaySettingAnim", &UIController::isPlaySettingAnim);
  engine::RegisterHandler<UIController>("OnPlayButtonClick", &UIController::OnPlayButtonClick);
  engine::RegisterHandler<UIController>("OnClickSelectLevel", &UIController::OnClickSelectLevel);
  engine::RegisterHandler<UIController>("OnSettingButtonClick",
                                        &UIController::OnSettingButtonClick);
  engine::RegisterHandler<UIController>("OnMusicButtonClick", &UIController::OnMusicButtonClick);
  engine::RegisterHandler<UIController>("OnSoundButtonClick", &UIController::OnSoundButtonClick);
  engine::RegisterHandler<UIController>("BackToMain", &UIController::BackToMain);
}
