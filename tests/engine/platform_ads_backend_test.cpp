// The local ad back-end: fill by its settings, loads that take game time, the rewarded video
// on screen with its countdown and Close button, the order of the callbacks, display
// failures, callbacks from a worker thread, and the "ad" input line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/platform/local_ad_backend.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace engine::platform {
namespace platform_ads_backend_test {

using Settings = LocalAdBackend::Settings;

/// A headless frame loop with a back-end in it; every callback is written down as
/// "name:unit" with the game time and the thread it arrived on.
class AdsBackend : public ::testing::Test {
 protected:
  struct Call {
    std::string what;
    double time;
    std::thread::id thread;
  };

  void Start(Settings settings) {
    log::SetStderrEnabled(false);
    // Only Error lines are kept, so a test can assert on `errors` without seeing lower levels. The
    // returned id is what Stop() needs to detach the listener.
    errorListener_ = log::AddListener([this](log::Level level, std::string_view msg) {
      if (level == log::Level::Error) errors.emplace_back(msg);
    });
    runtime = std::make_unique<Runtime>(RuntimeOptions{});
    std::string why;
    ASSERT_TRUE(runtime->Init(&why)) << why;
    backend = std::make_unique<LocalAdBackend>(runtime->scene(), settings);
    // Each handler below holds its own copy of this lambda. It takes the lock because with worker
    // delivery it runs off the main thread while the test may be reading `calls`.
    auto note = [this](std::string what) {
      std::lock_guard lock(mutex_);
      calls.push_back({std::move(what), runtime->scene().clock.time, std::this_thread::get_id()});
    };
    auto& rv = backend->Rewarded;
    // Handlers are attached before anything calls InitializeSdk(), so the first callback is
    // recorded too.
    backend->OnSdkInitializedEvent.Add([note] { note("initialized"); });
    rv.OnAdLoadedEvent.Add([note](auto& unit, auto&) { note("loaded:" + unit); });
    rv.OnAdLoadFailedEvent.Add(
        [note](auto& unit, auto& e) { note("failed:" + unit + ":" + std::to_string(e.code)); });
    rv.OnAdDisplayedEvent.Add([note](auto& unit, auto&) { note("displayed:" + unit); });
    rv.OnAdDisplayFailedEvent.Add([note](auto& unit, auto& e, auto&) {
      note("displayFailed:" + unit + ":" + std::to_string(e.code));
    });
    rv.OnAdClickedEvent.Add([note](auto& unit, auto&) { note("clicked:" + unit); });
    rv.OnAdHiddenEvent.Add([note](auto& unit, auto&) { note("hidden:" + unit); });
    rv.OnAdReceivedRewardEvent.Add([note](auto& unit, auto&, auto&) { note("reward:" + unit); });
    rv.OnAdRevenuePaidEvent.Add([note, this](auto& unit, const AdInfo& info) {
      revenue = info.revenue;
      note("revenue:" + unit);
    });
  }
  // The back-end was built on the runtime's scene, so it goes first. The listener is detached last
  // and still hears errors logged during teardown. A test may call this between cases; TearDown
  // then calls it again, when both pointers are already null.
  void Stop() {
    backend.reset();
    runtime.reset();
    log::RemoveListener(errorListener_);
    log::SetStderrEnabled(true);
    calls.clear();
  }
  void TearDown() override { Stop(); }

  /// One frame; callbacks handed to the worker during it have arrived when it returns.
  void Frame() {
    runtime->RunFrame();
    backend->WaitForCallbacks();
  }
  void RunFor(double seconds) {
    // Runs whole frames, so it can overshoot by part of a frame. The small tolerance in the loop
    // keeps rounding in the summed clock from costing an extra frame.
    double until = runtime->scene().clock.time + seconds;
    while (runtime->scene().clock.time + 1e-6 < until) Frame();
  }
  // A load requested before initialisation fails with code -1, so tests run this before loading.
  // The two frames give the callback time to arrive.
  void Initialise() {
    backend->InitializeSdk();
    Frame();
    Frame();
  }
  std::vector<std::string> Names() {
    // Copies the names under the lock, so the caller compares a snapshot that a worker callback
    // can't change.
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.what);
    return out;
  }
  GameObject* Overlay() {
    GameObject* o = runtime->scene().Find("RewardedAd");
    // An inactive object counts as no overlay: after a close it can still be found in the scene
    // until the frame ends.
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  std::string Countdown() {
    // Overlay() is dereferenced unchecked, so call this only while a video is on screen.
    return Overlay()->FindChild("Countdown")->GetComponent<UIText>()->text;
  }

  std::unique_ptr<Runtime> runtime;
  // Declared after `runtime` so that it is destroyed first even without Stop().
  std::unique_ptr<LocalAdBackend> backend;
  std::vector<Call> calls;
  std::vector<std::string> errors;
  double revenue = 0;

 private:
  std::mutex mutex_;
  int errorListener_ = 0;
};

TEST_F(AdsBackend, FillFollowsTheSettings) {
  struct Case {
    const char* name;
    LocalAdBackend::Fill fill;
    int failFirst;
    std::vector<std::string> outcomes;
  } cases[] = {
      {"always", LocalAdBackend::Fill::Always, 0, {"loaded:a", "loaded:b", "loaded:c"}},
      {"never", LocalAdBackend::Fill::Never, 0, {"failed:a:204", "failed:b:204", "failed:c:204"}},
      {"fail-first 2",
       LocalAdBackend::Fill::FailFirst,
       2,
       {"failed:a:204", "failed:b:204", "loaded:c"}},
  };
  // Every case gets a fresh runtime and back-end, so failures counted in one can't leak into the
  // next. With "fail-first 2", units a and b use up the two failures and c loads, which shows the
  // count is shared across units.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    s.fill = c.fill;
    s.failFirstLoads = c.failFirst;
    Start(s);
    Initialise();
    for (const char* unit : {"a", "b", "c"}) {
      backend->LoadRewardedAd(unit);
      // Must outlast the default load time, or the outcome would be missing when the next unit is
      // requested.
      RunFor(0.6);
    }
    std::vector<std::string> want = {"initialized"};
    want.insert(want.end(), c.outcomes.begin(), c.outcomes.end());
    EXPECT_EQ(Names(), want);
    EXPECT_EQ(backend->IsRewardedAdReady("c"), c.outcomes.back() == "loaded:c");
    Stop();
  }
}

TEST_F(AdsBackend, LoadAnswersAfterItsGameTimeAndIsIgnoredWhileLoading) {
  Settings s;
  s.loadSeconds = 1.5f;
  Start(s);
  backend->LoadRewardedAd("u");
  Frame();
  EXPECT_EQ(Names(), (std::vector<std::string>{"failed:u:-1"})) << "before initialisation";
  calls.clear();
  Initialise();
  double asked = runtime->scene().clock.time;
  backend->LoadRewardedAd("u");
  // The repeat must neither restart the wait nor queue a second answer: after 1.4 + 0.5 = 1.9 s
  // there is a single "loaded:u", stamped 1.5 s after `asked`.
  backend->LoadRewardedAd("u");
  RunFor(1.4);
  EXPECT_FALSE(backend->IsRewardedAdReady("u"));
  RunFor(0.5);
  ASSERT_EQ(Names(), (std::vector<std::string>{"initialized", "loaded:u"}));
  EXPECT_NEAR(calls.back().time - asked, 1.5, 1e-4);
  EXPECT_TRUE(backend->IsRewardedAdReady("u"));
}

TEST_F(AdsBackend, WatchedVideoCountsDownThenCloseRewardsAndHides) {
  Settings s;
  s.videoSeconds = 2;
  s.revenue = 0.25;
  Start(s);
  Initialise();
  backend->LoadRewardedAd("u");
  RunFor(0.6);
  calls.clear();
  backend->ShowRewardedAd("u");
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_TRUE(backend->IsShowingAd());
  EXPECT_FALSE(backend->IsRewardedAdReady("u"));
  // No frame has run since ShowRewardedAd, so these callbacks arrive within the call itself under
  // the default delivery.
  EXPECT_EQ(Names(), (std::vector<std::string>{"displayed:u", "revenue:u"}));
  EXPECT_DOUBLE_EQ(revenue, 0.25);
  EXPECT_EQ(Countdown(), "2");
  RunFor(1.1);
  // About 0.9 s of the 2 s remain and the text reads "1", so the countdown rounds up. Another
  // second takes it past the end.
  EXPECT_EQ(Countdown(), "1");
  RunFor(1);
  EXPECT_EQ(Countdown(), "Reward earned");

  EXPECT_TRUE(UISystem::Of(runtime->scene()).Tap("RewardedAd/Close"));
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_FALSE(backend->IsShowingAd());
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"displayed:u", "revenue:u", "reward:u", "hidden:u"}));
  // Closing has already hidden the overlay; the object itself leaves the scene only once this
  // frame completes.
  Frame();
  EXPECT_EQ(runtime->scene().Find("RewardedAd"), nullptr) << "removed at the end of the frame";
  EXPECT_TRUE(errors.empty());
}

TEST_F(AdsBackend, CloseBeforeTheEndHidesWithoutReward) {
  Start({});
  Initialise();
  backend->LoadRewardedAd("u");
  RunFor(0.6);
  backend->ShowRewardedAd("u");
  // Shorter than the default video, so closing now must produce no "reward:u".
  RunFor(1);
  // A tap on the video reports a click and leaves the ad open, which is why the first CloseAd()
  // below still returns true.
  EXPECT_TRUE(UISystem::Of(runtime->scene()).Tap("RewardedAd/Video"));
  EXPECT_TRUE(backend->CloseAd());
  EXPECT_FALSE(backend->CloseAd()) << "nothing left to close";
  EXPECT_EQ(Names(), (std::vector<std::string>{"initialized", "loaded:u", "displayed:u",
                                               "revenue:u", "clicked:u", "hidden:u"}));
}

TEST_F(AdsBackend, DisplayFailures) {
  Settings s;
  s.layout = "ui/NoSuchAd";
  Start(s);
  Initialise();
  // Nothing is loaded yet, so this fails as not ready; the missing layout only matters for the
  // second attempt, after a load.
  backend->ShowRewardedAd("u");
  EXPECT_EQ(Names().back(), "displayFailed:u:" + std::to_string(LocalAdBackend::kNotReady));
  backend->LoadRewardedAd("u");
  RunFor(0.6);
  // Drops earlier messages so the later check proves that this show reported the layout.
  errors.clear();
  backend->ShowRewardedAd("u");
  EXPECT_EQ(Names().back(), "displayFailed:u:" + std::to_string(LocalAdBackend::kCannotDisplay));
  EXPECT_FALSE(errors.empty()) << "the broken layout is reported";
  EXPECT_FALSE(backend->IsRewardedAdReady("u")) << "the video is spent";
  EXPECT_FALSE(backend->IsShowingAd());
}

TEST_F(AdsBackend, WorkerDeliveryCallsBackOffTheMainThread) {
  Settings s;
  s.delivery = LocalAdBackend::Delivery::WorkerThread;
  Start(s);
  // A request from another thread, as a handler on the worker makes it.
  std::thread([this] { backend->InitializeSdk(); }).join();
  // Initialise() would make the request from the main thread, so the frames are run by hand here.
  Frame();
  Frame();
  Frame();
  backend->LoadRewardedAd("u");
  RunFor(0.6);
  backend->ShowRewardedAd("u");
  backend->CloseAd();
  // No Frame() follows the show and close, so their callbacks must be waited for explicitly before
  // the names are compared.
  backend->WaitForCallbacks();
  EXPECT_EQ(Names(), (std::vector<std::string>{"initialized", "loaded:u", "displayed:u",
                                               "revenue:u", "hidden:u"}));
  for (auto& c : calls) EXPECT_NE(c.thread, std::this_thread::get_id()) << c.what;
}

TEST_F(AdsBackend, InputLineClosesTheVideoOrSaysWhyNot) {
  Start({});
  backend->ApplyInputLine({{"ad", "close"}});
  backend->ApplyInputLine({{"ad", "skip"}});
  // Exactly one error per rejected line; this also relies on Start() having logged none, since
  // `errors` isn't cleared first.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "input: no rewarded video is on screen to close");
  EXPECT_NE(errors[1].find("\"skip\""), std::string::npos);
  Initialise();
  backend->LoadRewardedAd("u");
  RunFor(0.6);
  backend->ShowRewardedAd("u");
  // The same line that was refused above now closes the video, and no frame is needed before
  // "hidden:u" is recorded.
  backend->ApplyInputLine({{"ad", "close"}});
  EXPECT_FALSE(backend->IsShowingAd());
  EXPECT_EQ(Names().back(), "hidden:u");
}

}  // namespace platform_ads_backend_test
}  // namespace engine::platform
