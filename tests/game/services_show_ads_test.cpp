// The rewarded video path: failed loads wait 2, 4, ... 64 s in game time, the reward of a
// closed video runs once on the main thread in the next Bridge frame step, a request without
// a ready video does nothing, every impression is one "ad_impression" event, and the same
// holds when the ad service calls back from its own thread.
#include <gtest/gtest.h>

#include <thread>

#include "engine/ui/ui_system.h"
#include "services/main_thread_queue.h"
#include "services_fixture.h"

namespace services_show_ads_test {

using engine::platform::LocalAdBackend;
using services_test::kUnit;
using services_test::ServicesFixture;

// Plays rewarded videos through Bridge, ShowAds and a local ad back-end, advancing game time frame
// by frame. A request made on Bridge is carried out by ShowAds in a later step, the back-end
// reports the close through its events, and the reward returns to Bridge's queue to run on the
// main thread. Because of these hand-overs the tests count frames between asking, closing and
// checking. The last test exercises the queue alone, with real threads adding steps while it is
// being drained.
TEST(ShowAdsRetry, FailedLoadsWaitTwoFourUpToSixtyFourSecondsThenSixtyFour) {
  LocalAdBackend::Settings s;
  s.fill = LocalAdBackend::Fill::Never;
  s.loadSeconds = 0.5f;
  ServicesFixture f(s);
  std::vector<double> failures;
  f.backend->Rewarded.OnAdLoadFailedEvent.Add(
      [&](const std::string&, const engine::platform::AdError&) { failures.push_back(f.Now()); });
  // The waits add up to 190 s and the seven retried loads to 3.5 s, so with the extra second the
  // run lasts 194.5 s. The first failure comes at about 0.5 s and the eighth at about 194 s, which
  // leaves half a second to spare before the next retry could matter.
  const double waits[] = {2, 4, 8, 16, 32, 64, 64};
  double total = 1;
  for (double w : waits) total += w + s.loadSeconds;
  f.RunFor(total);
  ASSERT_EQ(failures.size(), std::size(waits) + 1);
  // Each failure arms the retry; the retried load answers loadSeconds later.
  for (size_t i = 0; i < std::size(waits); ++i)
    EXPECT_NEAR(failures[i + 1] - failures[i] - s.loadSeconds, waits[i], 1.0 / 120) << i;
  // The count goes on rising after the delay has reached its ceiling of 64 s.
  EXPECT_EQ(f.showAds->retryRVAttempt, 8);
}

TEST(ShowAdsRetry, ASuccessfulLoadResetsTheCount) {
  LocalAdBackend::Settings s;
  s.fill = LocalAdBackend::Fill::FailFirst;
  s.failFirstLoads = 3;
  ServicesFixture f(s);
  // With loads of half a second the failures fall at about 0.5, 3 and 7.5 s. The 8 s wait then
  // ends at about 15.5 s, where this run stops, so the fourth load has not answered yet and the
  // count is still 3.
  f.RunFor(2.5 + 4.5 + 8.5);
  EXPECT_EQ(f.showAds->retryRVAttempt, 3);
  f.UntilReady();
  EXPECT_EQ(f.showAds->retryRVAttempt, 0);
  // With the count back at 0, the next failure would be attempt 1 and wait 2 s again.
  EXPECT_FLOAT_EQ(ShowAds::RetryDelay(f.showAds->retryRVAttempt + 1), 2);
}

TEST(ShowAdsReward, ClosedVideoRunsTheRewardOnceInTheNextBridgeStep) {
  ServicesFixture f;
  f.UntilReady();
  int rewards = 0;
  std::thread::id rewardThread;
  f.bridge->ShowReward([&] {
    ++rewards;
    rewardThread = std::this_thread::get_id();
  });
  EXPECT_FALSE(f.backend->IsShowingAd()) << "the show step runs in the next frame";
  f.Frame();
  ASSERT_TRUE(f.backend->IsShowingAd());
  engine::GameObject* overlay = f.scene().Find("RewardedAd");
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->activeInHierarchy());
  f.RunFor(1);
  EXPECT_EQ(rewards, 0);

  EXPECT_TRUE(engine::UISystem::Of(f.scene()).Tap("RewardedAd/Close"));
  EXPECT_FALSE(f.backend->IsShowingAd());
  f.Frame();  // ShowAds fires the success event; the reward is queued on Bridge
  EXPECT_EQ(rewards, 0);
  // Bridge steps before ShowAds within a frame, so a reward queued by ShowAds has missed that
  // frame's Bridge step and waits for this one.
  f.Frame();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(rewardThread, std::this_thread::get_id());
  f.RunFor(2);
  EXPECT_EQ(rewards, 1) << "once per closed video";
  EXPECT_TRUE(f.backend->IsRewardedAdReady(kUnit)) << "the next video was loaded at once";
  EXPECT_TRUE(f.errors.empty());
}

TEST(ShowAdsReward, NoReadyVideoShowsNothingAndTheLatestRequestWins) {
  ServicesFixture f;
  int first = 0, second = 0;
  f.bridge->ShowReward([&] { ++first; });  // before the service is even initialised
  f.UntilReady();
  f.RunFor(1);
  EXPECT_FALSE(f.backend->IsShowingAd()) << "the request is not retried";
  // The early request showed nothing but still left its success event in place. The copy taken
  // below lets the test tell that the second request replaces this event, which is why the first
  // reward never runs.
  ASSERT_TRUE(f.showAds->onSuccessEvent);
  auto firstEvent = f.showAds->onSuccessEvent;

  f.bridge->ShowReward([&] { ++second; });
  f.Frame();
  EXPECT_NE(f.showAds->onSuccessEvent, firstEvent) << "replaced by the next request";
  ASSERT_TRUE(f.backend->CloseAd());
  f.Frames(3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(ShowAdsRevenue, EveryImpressionIsOneAdImpressionWithSixParameters) {
  LocalAdBackend::Settings s;
  s.revenue = 0.0375;
  ServicesFixture f(s);
  // The second round has to wait for the video that is loaded after the first one closes. Two
  // events in total then mean that no impression was lost or logged twice.
  for (int round = 0; round < 2; ++round) {
    f.UntilReady();
    f.bridge->ShowReward([] {});
    f.Frame();
    ASSERT_TRUE(f.backend->CloseAd());
    f.Frame();
  }
  auto events = f.Records("name", "ad_impression");
  ASSERT_EQ(events.size(), 2u);
  // The parameters are an array of name and value pairs, so this comparison also fixes their
  // order. Index 4 below is the "value" pair.
  nlohmann::ordered_json want = nlohmann::ordered_json::parse(
      R"([["ad_platform","TestMediation"],["ad_source","LocalNetwork"],)"
      R"(["ad_unit_name","5f3a9c1e7b2d4a60"],["ad_format","REWARDED"],["value",0.0375],)"
      R"(["currency","USD"]])");
  EXPECT_EQ(events[0]["params"], want);
  EXPECT_TRUE(events[0]["params"][4][1].is_number_float());
}

TEST(ShowAdsThreads, CallbacksFromTheServiceThreadStillRewardOnTheMainThread) {
  LocalAdBackend::Settings s;
  s.delivery = LocalAdBackend::Delivery::WorkerThread;
  ServicesFixture f(s);
  // Written on the service's thread, and read only after Frames has waited for the callbacks to
  // arrive.
  std::thread::id hiddenThread;
  f.backend->Rewarded.OnAdHiddenEvent.Add([&](const std::string&, const engine::platform::AdInfo&) {
    hiddenThread = std::this_thread::get_id();
  });
  f.UntilReady();
  int rewards = 0;
  std::thread::id rewardThread;
  f.bridge->ShowReward([&] {
    ++rewards;
    rewardThread = std::this_thread::get_id();
  });
  f.Frame();
  ASSERT_TRUE(f.backend->CloseAd());
  f.Frames(4);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(rewardThread, std::this_thread::get_id());
  EXPECT_NE(hiddenThread, std::this_thread::get_id());
  EXPECT_EQ(f.Records("name", "ad_impression").size(), 1u) << "logged on the main thread";
  f.RunFor(1);
  EXPECT_TRUE(f.backend->IsRewardedAdReady(kUnit)) << "reloaded from the service thread";
}

TEST(ShowAdsLifetime, StartsTheServiceWithItsKeyAndASecondShowAdsRemovesItself) {
  ServicesFixture f;
  f.Frame();
  EXPECT_EQ(f.backend->sdkKey(), "sdk-key");
  // The duplicate has one frame to remove its object, while Instance must go on pointing at the
  // first component.
  f.scene().CreateObject("ShowAds2")->AddComponent<ShowAds>();
  f.Frame();
  EXPECT_EQ(ShowAds::Instance(), f.showAds);
  EXPECT_EQ(f.scene().Find("ShowAds2"), nullptr);
  f.UntilReady();
  EXPECT_EQ(f.showAds->retryRVAttempt, 0);
}

TEST(MainThreadQueueTest, StepsQueuedFromOtherThreadsRunOnceInOrderOnTheDrainingThread) {
  MainThreadQueue queue;
  constexpr int kThreads = 4, kSteps = 2000;
  // Both result vectors are changed only inside queued steps, which run on the draining thread, so
  // they have no lock of their own.
  std::vector<std::vector<int>> ran(kThreads);
  std::vector<std::thread::id> threads;
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&, t] {
      for (int i = 0; i < kSteps; ++i)
        queue.Enqueue([&, t, i] {
          ran[t].push_back(i);
          threads.push_back(std::this_thread::get_id());
        });
    });
  // Drains while the producers run, as the frame step does.
  for (int frame = 0; frame < 50; ++frame) queue.Drain();
  // Joining first means nothing can be added after the final Drain; otherwise the size check could
  // meet a late step.
  for (auto& p : producers) p.join();
  queue.Drain();
  EXPECT_EQ(queue.size(), 0u);
  for (int t = 0; t < kThreads; ++t) {
    // Order is checked per producer, 0 to 1999 for each; how the four sequences interleave is left
    // open.
    ASSERT_EQ(ran[t].size(), static_cast<size_t>(kSteps)) << t;
    for (int i = 0; i < kSteps; ++i) ASSERT_EQ(ran[t][i], i) << "thread " << t;
  }
  for (auto id : threads) ASSERT_EQ(id, std::this_thread::get_id());
}

}  // namespace services_show_ads_test
