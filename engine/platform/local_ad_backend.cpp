/*
 * Plays the part of an ad service inside one scene: a unit moves from Idle through Loading and
 * Ready to Showing and back to Idle, and the outcomes reach the game as events. Requests pass
 * through OnMain, which runs them at once on the main thread or queues them for Pump, a scene
 * routine that drains the queue and advances the video. Scheduler delays supply the waiting time
 * of a load, and Deliver picks the thread on which events fire. units_, inbox_ and sdkKey_ are
 * shared between threads under mutex_, while the overlay, timers and load counter belong to the
 * main thread.
 */
#include "engine/platform/local_ad_backend.h"

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace engine::platform {

LocalAdBackend::LocalAdBackend(Scene& scene, Settings settings)
    : scene_(scene), settings_(std::move(settings)), mainThread_(std::this_thread::get_id()) {
  pump_ = Scheduler::Of(scene_).StartRoutine(nullptr, Pump());
}

LocalAdBackend::~LocalAdBackend() {
  // Only handles here: the scene may already be gone.
  pump_.Stop();
  // The timer actions capture this, so one left running would touch a destroyed backend.
  for (auto& t : timers_) t.Stop();
  overlay_.reset();
}

std::string LocalAdBackend::sdkKey() const {
  std::lock_guard lock(mutex_);
  return sdkKey_;
}

void LocalAdBackend::SetSdkKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  sdkKey_ = key;
}

void LocalAdBackend::InitializeSdk() {
  OnMain([this] {
    After(0, [this] {
      initialized_ = true;
      Deliver([this] { OnSdkInitializedEvent.Invoke(); });
    });
  });
}

void LocalAdBackend::LoadRewardedAd(const std::string& adUnitId) {
  OnMain([this, adUnitId] { StartLoad(adUnitId); });
}

bool LocalAdBackend::IsRewardedAdReady(const std::string& adUnitId) {
  return StateOf(adUnitId) == UnitState::Ready;
}

void LocalAdBackend::ShowRewardedAd(const std::string& adUnitId) {
  OnMain([this, adUnitId] { Show(adUnitId); });
}

bool LocalAdBackend::IsShowingAd() const { return showing_; }

void LocalAdBackend::OnMain(std::function<void()> call) {
  // A main-thread call runs at once, ahead of calls from other threads still waiting in the inbox.
  if (OnMainThread()) {
    call();
    return;
  }
  std::lock_guard lock(mutex_);
  inbox_.push_back(std::move(call));
}

void LocalAdBackend::Deliver(std::function<void()> callback) {
  if (settings_.delivery == Delivery::WorkerThread)
    worker_.Post(std::move(callback));
  else
    callback();
}

void LocalAdBackend::WaitForCallbacks() { worker_.WaitIdle(); }

void LocalAdBackend::After(float seconds, std::function<void()> action) {
  // Finished delays drop out here, so the list does not grow with every load.
  std::erase_if(timers_, [](const TaskHandle& t) { return !t.IsRunning(); });
  timers_.push_back(Scheduler::Of(scene_).Delay(nullptr, std::move(action), seconds));
}

Routine LocalAdBackend::Pump() {
  for (;;) {
    co_await NextFrame{};
    std::vector<std::function<void()>> calls;
    {
      std::lock_guard lock(mutex_);
      // Taking the whole batch lets the calls run without the lock: they take mutex_ themselves
      // through StateOf and SetState, and it is not recursive. A call queued meanwhile waits for
      // the next frame.
      calls.swap(inbox_);
    }
    for (auto& call : calls) call();
    // The video plays from the frame after the one it appeared in.
    if (overlay_ && scene_.clock.frameCount > overlayFrame_)
      overlay_->Advance(scene_.clock.deltaTime);
  }
}

AdInfo LocalAdBackend::InfoFor(const std::string& unit) const {
  return {unit, "REWARDED", settings_.networkName, settings_.revenue};
}

LocalAdBackend::UnitState LocalAdBackend::StateOf(const std::string& unit) const {
  std::lock_guard lock(mutex_);
  auto it = units_.find(unit);
  return it == units_.end() ? UnitState::Idle : it->second;
}

void LocalAdBackend::SetState(const std::string& unit, UnitState state) {
  std::lock_guard lock(mutex_);
  units_[unit] = state;
}

void LocalAdBackend::StartLoad(const std::string& unit) {
  // A unit that is loading, ready or showing ignores another request, without an event.
  if (StateOf(unit) != UnitState::Idle) return;
  if (!initialized_) {
    Deliver([this, unit] {
      Rewarded.OnAdLoadFailedEvent.Invoke(unit, {kNotInitialized, "the SDK is not initialised"});
    });
    return;
  }
  SetState(unit, UnitState::Loading);
  After(settings_.loadSeconds, [this, unit] { FinishLoad(unit); });
}

void LocalAdBackend::FinishLoad(const std::string& unit) {
  ++loadsAnswered_;
  // The count runs over all units together. With FailFirst and failFirstLoads 2, answers 1 and 2
  // fail (2 > 2 is false) and answer 3 fills.
  bool filled = settings_.fill == Fill::Always ||
                (settings_.fill == Fill::FailFirst && loadsAnswered_ > settings_.failFirstLoads);
  // The state changes before the event goes out, so a handler that asks for readiness, or loads
  // again after a failure, meets the new state.
  SetState(unit, filled ? UnitState::Ready : UnitState::Idle);
  if (filled) {
    Deliver([this, unit, info = InfoFor(unit)] { Rewarded.OnAdLoadedEvent.Invoke(unit, info); });
  } else {
    Deliver([this, unit] { Rewarded.OnAdLoadFailedEvent.Invoke(unit, {kNoFill, "No Fill"}); });
  }
}

void LocalAdBackend::Show(const std::string& unit) {
  AdInfo info = InfoFor(unit);
  // The references hold while Show runs; the inner lambda copies them because the worker may run
  // it after Show has returned.
  auto fail = [this, &unit, &info](int code, std::string why) {
    Deliver([this, unit, info, error = AdError{code, std::move(why)}] {
      Rewarded.OnAdDisplayFailedEvent.Invoke(unit, error, info);
    });
  };
  if (overlay_) return fail(kAlreadyShowing, "another ad is on screen");
  if (StateOf(unit) != UnitState::Ready) return fail(kNotReady, "no ad is ready for " + unit);
  std::string why;
  overlay_ = AdBackendOverlay::Open(
      scene_, settings_.layout, settings_.videoSeconds, [this] { CloseAd(); },
      [this, unit, info] {
        Deliver([this, unit, info] { Rewarded.OnAdClickedEvent.Invoke(unit, info); });
      },
      &why);
  if (!overlay_) {
    // The ready video is spent, as with a real failed display.
    SetState(unit, UnitState::Idle);
    log::Error("rewarded video: " + why);
    return fail(kCannotDisplay, why);
  }
  overlayFrame_ = scene_.clock.frameCount;
  showing_ = true;
  showingUnit_ = unit;
  SetState(unit, UnitState::Showing);
  Deliver([this, unit, info] {
    Rewarded.OnAdDisplayedEvent.Invoke(unit, info);
    Rewarded.OnAdRevenuePaidEvent.Invoke(unit, info);
  });
}

bool LocalAdBackend::CloseAd() {
  if (!overlay_) return false;
  bool watched = overlay_->watched();
  std::string unit = showingUnit_;
  AdInfo info = InfoFor(unit);
  overlay_.reset();
  showing_ = false;
  showingUnit_.clear();
  SetState(unit, UnitState::Idle);
  // The reward comes before the hidden event, and a video closed too early gets the hidden event
  // alone.
  Deliver([this, unit, info, watched] {
    if (watched) Rewarded.OnAdReceivedRewardEvent.Invoke(unit, {"reward", 1}, info);
    Rewarded.OnAdHiddenEvent.Invoke(unit, info);
  });
  return true;
}

void LocalAdBackend::ApplyInputLine(const nlohmann::json& line) {
  std::string action =
      line.contains("ad") && line["ad"].is_string() ? line["ad"].get<std::string>() : "";
  if (action != "close") {
    log::Error("input: unknown ad action \"" + action + "\" (only \"close\" is known)");
    return;
  }
  if (!CloseAd()) log::Error("input: no rewarded video is on screen to close");
}

}  // namespace engine::platform
