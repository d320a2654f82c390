#pragma once
// The rewarded video: initialises the ad mediation service, keeps one video loaded (failed
// loads retried after 2, 4, ... 64 s), shows it for Bridge, fires the caller's success event
// when the video is closed, and reports every paid impression as "ad_impression". Starts the
// social network SDK at creation.
//
// The service's callbacks may arrive on any thread: they only count retries, request loads
// and queue steps on ExecuteOnMainThread, drained once per frame.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ad_mediation.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/time/scheduler.h"
#include "services/action_event.h"
#include "services/main_thread_queue.h"

class ShowAds : public engine::Component {
  ZEN_COMPONENT(ShowAds)
 public:
  /// Seconds before the n-th retry of a failed load: 2 to the power min(6, n).
  static float RetryDelay(int attempt);

  static engine::Handle<ShowAds> mInstance;
  /// The live instance, looked up in the scene when none is set.
  static ShowAds* Instance();

  std::string adRVUnitId;
  /// Failed loads since the last successful one.
  std::atomic<int> retryRVAttempt{0};
  MainThreadQueue ExecuteOnMainThread;
  /// The success event of the latest show request; kept after it fires. Main thread.
  ActionEventPtr onSuccessEvent;

  ShowAds();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Queues the show step: the ready video is shown and `successEvent` fires on close.
  void ShowAd(ActionEventPtr successEvent);
  /// Asks the service to load a rewarded video for adRVUnitId. Main thread.
  void LoadRewardedAd();
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::platform::AdInfo& adInfo);

 private:
  using AdInfo = engine::platform::AdInfo;
  using AdError = engine::platform::AdError;
  using AdReward = engine::platform::AdReward;

  /// The service reported that it is initialised: the rewarded handlers, then the first load.
  void InitializeRewardedAds(engine::platform::AdMediation& ads);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                        const AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward,
                                       const AdInfo& adInfo);
  /// Runs `step` now on the main thread, else queues it.
  void OnMainThread(std::function<void()> step);
  /// A load request from a handler, on whatever thread it runs.
  void RequestLoadFromHandler();
  void Unsubscribe();

  std::thread::id mainThread_;
  engine::TaskHandle retryTimer_;
  // The service the handlers were added to (set before any is added, then only read; the
  // handlers run only while it lives), and how to remove them again.
  engine::platform::AdMediation* subscribed_ = nullptr;
  std::mutex subscriptionMutex_;
  std::vector<std::function<void()>> removers_;
  bool unsubscribed_ = false;
};
