#pragma once
// A small popup that waits for a rewarded video: it asks the service facade once a second
// and either closes itself when a video is there or, after the fifth check, says that none
// is available and stays until it is closed.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"

class LoadingAdsPopup : public engine::Component {
  ZEN_COMPONENT(LoadingAdsPopup)
 public:
  /// Checks made before the no-video message shows.
  static constexpr int kMaxChecks = 4;
  /// Seconds between checks.
  static constexpr float kCheckInterval = 1;
  /// Seconds from the decision to close to the popup hiding.
  static constexpr float kCloseDelay = 0.25f;

  engine::Handle<engine::GameObject> Loadding;  ///< the loading indicator
  engine::Handle<engine::GameObject> Novideo;   ///< the no-video message
  int countCheck = 0;                           ///< checks since opening
  bool isOpen = false;                          ///< open and may still close itself

  void OnOpen();
  void OnClose();
  void OnNovideoAvailible();
  /// One check, run by the popup's repeating timer.
  void CheckAvailableVideoAds();

 private:
  engine::Routine Closing();
  void StartClosing();
  engine::TaskHandle checkTimer_;
};
