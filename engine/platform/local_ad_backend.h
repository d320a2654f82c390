#pragma once
// The ad mediation service of desktop and headless runs. It behaves like a real one as far as
// the game can tell: loads take game time and fill or fail by its settings, a shown video is
// the "RewardedAd" screen (ui/RewardedAd) that plays for the video's length and is closed with
// its Close button or the input line {"ad":"close"}, and each impression reports revenue.
//
// Callbacks are delivered on the main thread (headless: the same run every time) or from a
// worker thread, as a real SDK does. Every operation may be called from any thread; those
// called off the main thread take effect in the next frame.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ad_backend_overlay.h"
#include "engine/platform/ad_backend_worker.h"
#include "engine/platform/ad_mediation.h"
#include "engine/time/scheduler.h"

namespace engine::platform {

class LocalAdBackend : public AdMediation {
 public:
  enum class Fill { Always, Never, FailFirst };
  enum class Delivery { MainThread, WorkerThread };

  /// Error codes of the failure callbacks.
  static constexpr int kNoFill = 204;
  static constexpr int kNotInitialized = -1;
  static constexpr int kNotReady = -2;
  static constexpr int kAlreadyShowing = -3;
  static constexpr int kCannotDisplay = -4;

  struct Settings {
    Fill fill = Fill::Always;
    int failFirstLoads = 0;    ///< with FailFirst: loads that fail before the first fill
    float loadSeconds = 0.5f;  ///< game time from a load request to its answer
    float videoSeconds = 5;    ///< game time the video plays
    double revenue = 0.01;     ///< US dollars reported for each impression
    std::string networkName = "LocalNetwork";
    std::string layout = "ui/RewardedAd";
    Delivery delivery = Delivery::MainThread;
  };

  /// Works in `scene`, which must outlive every call but the destructor; the thread that
  /// creates it is the main thread.
  LocalAdBackend(Scene& scene, Settings settings);
  ~LocalAdBackend() override;

  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) override;
  void ShowRewardedAd(const std::string& adUnitId) override;
  bool IsShowingAd() const override;

  /// Closes the video on screen, as its Close button does; false when none is showing.
  /// Main thread.
  bool CloseAd();
  /// Applies the input line {"ad":"close"}; anything else, or no video on screen, is an error
  /// line.
  void ApplyInputLine(const nlohmann::json& line);
  /// Blocks until the worker has delivered every callback handed to it so far.
  void WaitForCallbacks();

  /// The key the game started the service with.
  std::string sdkKey() const;

 private:
  enum class UnitState { Idle, Loading, Ready, Showing };

  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
  /// Runs `call` now on the main thread, else in the next frame.
  void OnMain(std::function<void()> call);
  /// Hands a callback to the game: at once, or through the worker.
  void Deliver(std::function<void()> callback);
  Routine Pump();
  void StartLoad(const std::string& unit);
  void FinishLoad(const std::string& unit);
  void Show(const std::string& unit);
  void After(float seconds, std::function<void()> action);
  AdInfo InfoFor(const std::string& unit) const;
  void SetState(const std::string& unit, UnitState state);
  UnitState StateOf(const std::string& unit) const;

  Scene& scene_;
  Settings settings_;
  std::thread::id mainThread_;
  int loadsAnswered_ = 0;
  bool initialized_ = false;
  TaskHandle pump_;
  std::vector<TaskHandle> timers_;
  std::unique_ptr<AdBackendOverlay> overlay_;
  long long overlayFrame_ = 0;  // the frame the video appeared in
  std::atomic<bool> showing_{false};
  std::string showingUnit_;

  mutable std::mutex mutex_;  // guards the fields below
  std::string sdkKey_;
  std::map<std::string, UnitState> units_;
  std::vector<std::function<void()>> inbox_;  // calls made off the main thread

  AdBackendWorker worker_;  // last: stopped first, before the state its calls use
};

}  // namespace engine::platform
