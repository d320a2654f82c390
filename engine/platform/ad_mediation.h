#pragma once
// The ad mediation service as the game uses it: one SDK initialisation, rewarded videos by ad
// unit (load, ready check, show), the eight rewarded callbacks and the revenue reports.
//
// Callbacks may arrive on any thread. Every event is safe to add to, remove from and invoke
// from any thread; removing a handler waits for a delivery in progress, so a removed handler
// never runs afterwards.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine::platform {

/// What the service reports about one ad.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;     ///< "REWARDED"
  std::string networkName;  ///< the ad network that filled the request
  double revenue = 0;       ///< US dollars of this impression
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

/// A multicast event of the service.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  /// Returns an id for Remove.
  int Add(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
  }
  /// Waits while the event is being delivered on another thread.
  void Remove(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  /// Calls the handlers in the order they were added. The lock stays held so that Remove
  /// cannot return while a handler runs; it is recursive, so a handler may add or remove.
  void Invoke(Args... args) {
    std::lock_guard lock(mutex_);
    auto handlers = handlers_;
    for (auto& [id, h] : handlers)
      if (h) h(args...);
  }

 private:
  std::recursive_mutex mutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

using AdInfoEvent = AdEvent<const std::string&, const AdInfo&>;

/// The rewarded-video callbacks; each gets the ad unit identifier first.
struct RewardedAdEvents {
  AdInfoEvent OnAdLoadedEvent;
  AdEvent<const std::string&, const AdError&> OnAdLoadFailedEvent;
  AdInfoEvent OnAdDisplayedEvent;
  AdEvent<const std::string&, const AdError&, const AdInfo&> OnAdDisplayFailedEvent;
  AdInfoEvent OnAdClickedEvent;
  /// The player closed the video.
  AdInfoEvent OnAdHiddenEvent;
  /// The video played to its end.
  AdEvent<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
  /// One paid impression.
  AdInfoEvent OnAdRevenuePaidEvent;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  /// The service is ready to load ads.
  AdEvent<> OnSdkInitializedEvent;
  RewardedAdEvents Rewarded;

  virtual void SetSdkKey(const std::string& key) = 0;
  /// Starts the service; OnSdkInitializedEvent follows.
  virtual void InitializeSdk() = 0;
  /// Loaded or load failed follows. Ignored while a video of the unit is loading, ready or
  /// on screen.
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
  /// Shows the ready video: displayed (then revenue paid), or display failed.
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
  /// A full-screen ad covers the game (the game gets no pointer input meanwhile).
  virtual bool IsShowingAd() const = 0;
};

/// The service the game uses; null until the program installs one. Main thread.
AdMediation* Ads();
/// Replaces the installed service (null removes it). Remove it only after the scene that
/// uses it is gone.
void InstallAdMediation(std::unique_ptr<AdMediation> service);

}  // namespace engine::platform
