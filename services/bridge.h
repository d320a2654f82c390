#pragma once
// The one object through which the level loop and the screens reach the services: rewarded
// videos, the level analytics events and their log lines, the outbound links, the
// cross-promotion panel and the sound hooks around adverts. Steps that must follow a service
// callback run through a main-thread queue drained once per frame.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_rect.h"
#include "services/main_thread_queue.h"

class Bridge : public engine::Component {
  ZEN_COMPONENT(Bridge)
 public:
  static engine::Handle<Bridge> mInstance;
  /// The live facade, looked up in the scene when none is set.
  static Bridge* instance();

  MainThreadQueue ExecuteOnMainThread;
  /// The container most recently passed to ShowCrossAds.
  engine::Handle<engine::UIRect> g_container;

  void Awake() override;
  void Update() override;

  // Rewarded videos.
  /// Shows a ready rewarded video; `e` runs on the main thread in the Bridge frame step after
  /// the video is closed. Nothing happens when no video is ready.
  void ShowReward(std::function<void()> e);
  void ShowRewardForHint(std::function<void()> e, int lv);
  void ShowRewardForSkipLevel(std::function<void()> e, int lv);
  /// Always false: the loading popup never sees a video arrive.
  bool isAvailableVideoAds() const { return false; }
  /// Does nothing.
  void ReloadVideo() {}

  // Analytics and log lines.
  void SendEventLoadLevel(int lv);
  void SendEventCompleteLevel(int lv);
  void SendEventFailLevel(int lv);
  void SendEventWatchHintLevel(int lv);
  void SendEventLoadStoryLevel(const std::string& chapter, int lv);
  void SendEventCompleteStoryLevel(const std::string& chapter, int lv);
  void SendEventWatchHintStoryLevel(const std::string& chapter, int lv);
  void ButtonHintAvailable(int lv);
  void ButtonSkipAvailable(int lv);
  void ButtonHintOffIn(int lv);
  void ButtonSkipOffIn(int lv);

  // Cross-promotion.
  /// Logs "ShowCrossAds", scales `container` for its canvas's reference resolution and asks
  /// the cross-promotion to show a video in it after `delayShow` seconds.
  void ShowCrossAds(engine::UIRect* container, float delayShow);
  void HideCrossAds();
  /// The scale of a container under a canvas scaler with reference resolution `reference`:
  /// its width over 1280 for a landscape reference, over 720 otherwise.
  static float CrossAdsScale(engine::Vec2 reference);

  // Links, each opened with the system's URL handler.
  void OpenRate();
  void OpenInstagram();
  void Facebook();
  void Youtube();
  void Twitter();
  /// The studio's web site, page "/policy".
  void MoreGame();

  // Sound hooks around adverts.
  void OnAdsOpen();
  void OnAdsClose();

  /// "01" for 1: the level number with a leading zero below 10.
  static std::string GetLevelByInt(int lv);
  /// "chapter_one_03" for ("Chapter One", 3): the chapter in lower case with blanks as "_",
  /// then "_" and the level label.
  static std::string GetStoryLevelString(const std::string& chapter, int lv);
};
