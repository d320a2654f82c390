#pragma once
// The screen flow around the levels: the main menu and its settings group with the music and
// sound switches, the fade transition of every screen change, the dimming panel behind
// popups, the hint indicator, and the screen state that tells the game whether a level
// accepts a drawing.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/ui/ui_image.h"

class GamePlay;
class ListLevel;
class WinPopup;
class LosePopup;
class CrossAdsEvent;

class UIController : public engine::Component {
  ZEN_COMPONENT(UIController)
 public:
  enum class State { None = 0, Play = 1 };

  /// Seconds of each half of the screen transition.
  static constexpr float kFadeScreenTime = 0.45f;
  /// Seconds the settings button stays locked after the group starts to show or hide.
  static constexpr float kSettingLockTime = 0.5f;
  /// Panel alpha behind popups and behind the loading popup.
  static constexpr float kPanelAlpha = 190.f / 255;
  static constexpr float kPanelAlphaForLoading = 150.f / 255;
  /// Seconds from the start to the first request for the cross-promotion panel.
  static constexpr float kCrossAdsDelay = 0.5f;

  static engine::Handle<UIController> instance;

  engine::Handle<ListLevel> listLevel;
  engine::Handle<WinPopup> winPopup;
  engine::Handle<LosePopup> losePopup;
  /// The animated hint indicator of the in-game screen; its CanvasGroup alpha is faded.
  engine::Handle<engine::GameObject> hintObj;
  engine::Handle<engine::GameObject> captureCanvasObj;
  engine::Handle<engine::UIImage> panelPopup;  ///< full-screen dimming behind popups
  engine::Handle<engine::GameObject> menuObj;  ///< root of the main menu
  engine::Handle<engine::UIImage> fadeScreen;  ///< full-screen cover of the transition
  engine::Handle<GamePlay> gamePlay;
  engine::Handle<CrossAdsEvent> crossAds;  ///< the main menu's cross-promotion slot
  /// Buttons of the settings group, each with the presets "In" (hide) and "Out" (show).
  std::vector<engine::Handle<engine::GameObject>> listSettingButton;
  /// Root of the settings group: active while the group shows or hides.
  engine::Handle<engine::GameObject> settingGroup;
  engine::Handle<engine::UIImage> musicImage;
  std::string musicEnableSprite, musicDisableSprite;  ///< asset paths
  engine::Handle<engine::UIImage> soundImage;
  std::string soundEnableSprite, soundDisableSprite;  ///< asset paths
  State currentState = State::None;
  bool settingGroupShowing = false;
  bool isPlaySettingAnim = false;  ///< the settings button is locked

  void Awake() override;
  /// Chooses the first screen: the first launch goes straight into its level, a resume at
  /// the last level opens the level list, anything else shows the main menu.
  void Start() override;

  /// Covers the screen in 0.45 s, runs `callback` at full cover, uncovers in 0.45 s.
  void StartFadeScreen(std::function<void()> callback);
  /// The uncovering half of the transition.
  void EndFadeScreen();
  /// Shows the main menu again and drops the level in play; callers start the music.
  void BackToMain();
  void HideMainMenu();

  // Main menu buttons.
  void OnPlayButtonClick();
  void OnClickSelectLevel();
  void OnSettingButtonClick();
  void OnMusicButtonClick();
  void OnSoundButtonClick();

  /// Sets the switch icons from the sound manager's switches.
  void UpdateMusicState();
  void UpdateSoundState();
  /// Shows, hides or (without animation) hides the settings group.
  void ZoomOutSetting();
  void ZoomInSetting();
  void ResetZoomSetting();

  // The dimming panel behind popups.
  void FadeInPanel();
  void FadeInPanelForLoading();
  void FadeOutPanel();
  /// Raises the alpha of `image` linearly from 0 to `target` over `time` seconds, one step
  /// per frame, then sets `target` and runs `callback`.
  engine::TaskHandle FadeIn(float target, engine::Handle<engine::UIImage> image, float time,
                            std::function<void()> callback);
  /// Lowers the alpha of `image` from its current value to 0 over `time` seconds, one step
  /// per frame; at the end runs `onComplete` without writing the last alpha.
  engine::TaskHandle FadeOut(engine::Handle<engine::UIImage> image, float time,
                             std::function<void()> onComplete);

  /// Tweens the hint indicator's group alpha to `alpha` over `seconds`; `done` runs at the end.
  void FadeHintIndicator(float alpha, float seconds, std::function<void()> done);

 private:
  engine::Routine FadeInRoutine(float target, engine::Handle<engine::UIImage> image, float time,
                                std::function<void()> callback);
  engine::Routine FadeOutRoutine(engine::Handle<engine::UIImage> image, float time,
                                 std::function<void()> onComplete);
  /// Restarts preset `id` on every settings button and locks the settings button.
  void PlaySettingAnimation(const std::string& id);
};
