/*
 * Runs the cycle of loading, showing and rewarding a video. Start subscribes to the initialisation
 * event, InitializeRewardedAds adds the other handlers and asks for the first load, and from then
 * on a close or failed display requests the next load at once, while a failed load waits for a
 * timer. ShowAd stores the caller's event, and the close handler queues its firing. Handlers reach
 * main-thread state through ExecuteOnMainThread, and removers_ collects what Unsubscribe must
 * undo.
 */
#include "services/show_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "services/analytics.h"
#include "services/service_settings.h"
#include "services/social_sdk.h"

using engine::platform::AdMediation;

engine::Handle<ShowAds> ShowAds::mInstance;

float ShowAds::RetryDelay(int attempt) {
  // The third failure waits 2^3 = 8 s; the ninth is capped at exponent 6 and waits 64 s.
  return static_cast<float>(std::pow(2.0, std::min(6, attempt)));
}

ShowAds* ShowAds::Instance() {
  if (!mInstance) {
    engine::Scene* s = engine::Scene::Current();
    if (s) mInstance = s->FindObjectOfType<ShowAds>(true);
  }
  return mInstance.Get();
}

ShowAds::ShowAds() : adRVUnitId(ServiceSettings::Current().adUnitId) {}

void ShowAds::Awake() {
  if (mInstance && mInstance.Get() != this) {  // a second copy removes itself
    scene()->Destroy(gameObject());
    return;
  }
  mInstance = this;
  gameObject()->persistent = true;
  // Taken here, before Start adds a handler, because OnMainThread compares against it to decide
  // between running and queuing.
  mainThread_ = std::this_thread::get_id();

  if (SocialSdk::IsInitialized()) {
    SocialSdk::ActivateApp();
  } else {
    SocialSdk::Init(
        [] {},
        [](bool isGameShown) {
          engine::log::Info(isGameShown ? "Social SDK: game shown" : "Social SDK: game hidden");
        });
  }
}

void ShowAds::Start() {
  // A copy that gave way in Awake must not subscribe, even if its Start still runs.
  if (mInstance.Get() != this) return;
  AdMediation* ads = engine::platform::Ads();
  if (!ads) return;
  subscribed_ = ads;
  // Added before InitializeSdk is called, so the event that call leads to finds its handler.
  int id = ads->OnSdkInitializedEvent.Add([this, ads] { InitializeRewardedAds(*ads); });
  {
    std::lock_guard lock(subscriptionMutex_);
    removers_.push_back([ads, id] { ads->OnSdkInitializedEvent.Remove(id); });
  }
  ads->SetSdkKey(ServiceSettings::Current().adSdkKey);
  ads->InitializeSdk();
}

void ShowAds::InitializeRewardedAds(AdMediation& ads) {
  {
    std::lock_guard lock(subscriptionMutex_);
    // Flag test and registration share one lock with Unsubscribe's swap: either the removers are
    // all there to be swapped out, or the flag is already set and no handler bound to a dying
    // component is added.
    if (unsubscribed_) return;
    auto& rv = ads.Rewarded;
    auto keep = [this](auto& event, auto handler) {
      int id = event.Add(std::bind_front(handler, this));
      removers_.push_back([&event, id] { event.Remove(id); });
    };
    keep(rv.OnAdLoadedEvent, &ShowAds::OnRewardedAdLoadedEvent);
    keep(rv.OnAdLoadFailedEvent, &ShowAds::OnRewardedAdLoadFailedEvent);
    keep(rv.OnAdDisplayedEvent, &ShowAds::OnRewardedAdDisplayedEvent);
    keep(rv.OnAdClickedEvent, &ShowAds::OnRewardedAdClickedEvent);
    keep(rv.OnAdRevenuePaidEvent, &ShowAds::OnRewardedAdRevenuePaidEvent);
    keep(rv.OnAdHiddenEvent, &ShowAds::OnRewardedAdHiddenEvent);
    keep(rv.OnAdDisplayFailedEvent, &ShowAds::OnRewardedAdFailedToDisplayEvent);
    keep(rv.OnAdReceivedRewardEvent, &ShowAds::OnRewardedAdReceivedRewardEvent);
    keep(rv.OnAdRevenuePaidEvent, &ShowAds::OnAdRevenuePaidEvent);
  }
  RequestLoadFromHandler();
}

void ShowAds::Update() { ExecuteOnMainThread.Drain(); }

void ShowAds::OnDestroy() { Unsubscribe(); }

void ShowAds::Unsubscribe() {
  std::vector<std::function<void()>> removers;
  {
    std::lock_guard lock(subscriptionMutex_);
    unsubscribed_ = true;
    removers.swap(removers_);
  }
  // A service removed before this component took its handlers with it.
  if (!subscribed_ || engine::platform::Ads() != subscribed_) return;
  // Outside the lock: a removal waits for a delivery that may be registering handlers.
  for (auto& remove : removers) remove();
}

void ShowAds::OnMainThread(std::function<void()> step) {
  if (std::this_thread::get_id() == mainThread_)
    step();
  else
    ExecuteOnMainThread.Enqueue(std::move(step));
}

void ShowAds::LoadRewardedAd() {
  if (AdMediation* ads = engine::platform::Ads()) ads->LoadRewardedAd(adRVUnitId);
}

void ShowAds::RequestLoadFromHandler() { subscribed_->LoadRewardedAd(adRVUnitId); }

void ShowAds::ShowAd(ActionEventPtr successEvent) {
  // Queued even when called on the main thread, so onSuccessEvent changes only inside the drain.
  // If no video is ready, the event is still stored but nothing is shown.
  ExecuteOnMainThread.Enqueue([this, successEvent = std::move(successEvent)] {
    onSuccessEvent = successEvent;
    AdMediation* ads = engine::platform::Ads();
    if (ads && ads->IsRewardedAdReady(adRVUnitId)) ads->ShowRewardedAd(adRVUnitId);
  });
}

void ShowAds::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) { retryRVAttempt = 0; }

void ShowAds::OnRewardedAdLoadFailedEvent(const std::string&, const AdError&) {
  // The count is raised first, so the first failure gives attempt 1 and 2 s; the delay is captured
  // by value, and later changes of the counter do not affect it.
  float delay = RetryDelay(++retryRVAttempt);
  // The timer belongs to the main thread's scheduler.
  OnMainThread([this, delay] {
    retryTimer_ = engine::TaskUtil::Delay(
        this, [this] { LoadRewardedAd(); }, delay);
  });
}

// Displayed, clicked, the rewarded revenue report and the reward itself need nothing: the
// reward is granted on close, whether or not the service reported it.
void ShowAds::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}
void ShowAds::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}
void ShowAds::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo&) {}
void ShowAds::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&, const AdInfo&) {}

void ShowAds::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
  // The success event waits for the next drain, while the next load is requested at once on the
  // handler's own thread.
  ExecuteOnMainThread.Enqueue([this] {
    if (onSuccessEvent) onSuccessEvent->Invoke();
  });
  RequestLoadFromHandler();
}

void ShowAds::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
  RequestLoadFromHandler();
}

void ShowAds::OnAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  // Values are read out of adInfo here, since the step may run after this call has returned.
  analytics::Params params = {{"ad_platform", ServiceSettings::Current().adPlatform},
                              {"ad_source", adInfo.networkName},
                              {"ad_unit_name", adInfo.adUnitIdentifier},
                              {"ad_format", adInfo.adFormat},
                              {"value", adInfo.revenue},
                              {"currency", std::string("USD")}};
  // The trace and the outbox belong to the main thread.
  OnMainThread([params = std::move(params)] { analytics::LogEvent("ad_impression", params); });
}

ZEN_REGISTER(ShowAds, engine::Component) {}
