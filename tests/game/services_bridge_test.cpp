// The service facade: story labels, the exact log lines of each operation, the
// level-load analytics one frame step later, the links with their configured addresses, the
// always-false availability answer and a second facade removing itself.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/handler_registry.h"
#include "services_fixture.h"

namespace services_bridge_test {

using services_test::ServicesFixture;

TEST(BridgeLabels, StoryLabelIsTheLowerCaseChapterWithUnderscoresAndTheLevelLabel) {
  // The level label has at least two digits: 3 becomes "03" and 12 stays "12". "Chapter One" is
  // lower-cased, its space becomes an underscore, and another underscore joins it to the label.
  EXPECT_EQ(Bridge::GetStoryLevelString("Chapter One", 3), "chapter_one_03");
  EXPECT_EQ(Bridge::GetStoryLevelString("Forest", 12), "forest_12");
}

TEST(BridgeLog, EachOperationWritesItsLineAndNothingToAnalytics) {
  // No video ever fills, so the rewarded requests add nothing either.
  engine::platform::LocalAdBackend::Settings never;
  never.fill = engine::platform::LocalAdBackend::Fill::Never;
  ServicesFixture f(never);
  f.Frame();
  struct Case {
    std::function<void(Bridge&)> call;
    const char* line;
  } cases[] = {
      {[](Bridge& b) { b.SendEventCompleteLevel(7); }, "Complete 07"},
      {[](Bridge& b) { b.SendEventFailLevel(7); }, "Fail 07"},
      {[](Bridge& b) { b.SendEventWatchHintLevel(12); }, "Watch Hint 12"},
      {[](Bridge& b) { b.SendEventLoadStoryLevel("Forest", 12); }, "loadlevel_forest_12"},
      {[](Bridge& b) { b.SendEventCompleteStoryLevel("Chapter One", 3); },
       "completelevel_chapter_one_03"},
      {[](Bridge& b) { b.SendEventWatchHintStoryLevel("Deep Sea", 40); }, "hint_deep_sea_40"},
      {[](Bridge& b) { b.ButtonHintAvailable(4); }, "ButtonHintAvailable 04"},
      {[](Bridge& b) { b.ButtonSkipAvailable(4); }, "ButtonSkipAvailable 04"},
      {[](Bridge& b) { b.ButtonHintOffIn(4); }, "ButtonHintOffIn 04"},
      {[](Bridge& b) { b.ButtonSkipOffIn(4); }, "ButtonSkipOffIn 04"},
      {[](Bridge& b) { b.ShowRewardForHint([] {}, 5); }, "Show Reward Hint level 05"},
      {[](Bridge& b) { b.ShowRewardForSkipLevel([] {}, 5); }, "Show Reward Skip level 05"},
  };
  for (auto& c : cases) {
    // Clearing the kept records before each call lets the next check compare the whole log, so an
    // extra line fails the case just as a missing one does.
    engine::trace::ClearKept();
    c.call(*f.bridge);
    EXPECT_EQ(f.LogLines(), std::vector<std::string>{c.line});
    // A report may come a step after the call that caused it, as SendEventLoadLevel shows in the
    // next test, so the analytics are checked after two frames and not at once.
    f.Frames(2);
    EXPECT_TRUE(f.Records("analytics", "event").empty()) << c.line;
    EXPECT_TRUE(f.Records("analytics", "user_property").empty()) << c.line;
  }
}

TEST(BridgeLog, LoadLevelLogsAtOnceAndReportsInTheNextFrameStep) {
  ServicesFixture f;
  f.Frame();
  f.bridge->SendEventLoadLevel(5);
  auto kept = engine::trace::Kept();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back()["msg"], "Load 05");
  EXPECT_TRUE(f.Records("analytics", "event").empty());
  // Read before the step, so that the reports can be pinned to exactly the following frame.
  long long frame = f.scene().clock.frameCount;
  f.Frame();
  std::vector<engine::trace::Record> reports;
  // The kept records are walked in the order they were written, so the checks below also fix the
  // order: first the event with the level in its name, then the LevelLoaded property with the
  // value "lvl_05".
  for (auto& r : engine::trace::Kept())
    if (r.contains("analytics")) reports.push_back(r);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["name"], "LevelLoaded_05");
  // An event without parameters still carries the field, as an empty array.
  EXPECT_EQ(reports[0]["params"], nlohmann::ordered_json::array());
  EXPECT_EQ(reports[1]["name"], "LevelLoaded");
  EXPECT_EQ(reports[1]["value"], "lvl_05");
  EXPECT_EQ(reports[0]["f"], frame + 1);
}

TEST(BridgeLinks, EachLinkOpensItsConfiguredAddressAndButtonsReachThem) {
  ServicesFixture f;
  struct Case {
    const char* handler;
    const char* address;
  } cases[] = {
      {"OpenRate", "https://store.example/details?id=com.zentrovo"},
      {"OpenInstagram", "https://instagram.example/zentrovo"},
      {"Facebook", "https://facebook.example/zentrovo"},
      {"Youtube", "https://youtube.example/@zentrovo/videos"},
      {"Twitter", "https://twitter.example/zentrovo"},
      {"MoreGame", "https://zentrovo.example/policy"},
  };
  for (auto& c : cases) {
    // The count below takes in every kept record and not just opened links, so a handler that also
    // logged something would fail here.
    engine::trace::ClearKept();
    // Scene data binds buttons to these by name.
    EXPECT_TRUE(engine::HandlerRegistry::Get().Invoke(*f.bridge->gameObject(), c.handler));
    auto opened = engine::trace::Kept();
    ASSERT_EQ(opened.size(), 1u) << c.handler;
    EXPECT_EQ(opened[0]["open_url"], c.address);
  }
  EXPECT_TRUE(f.errors.empty());
}

TEST(BridgeRewards, AvailabilityIsFalseEvenWithAVideoLoaded) {
  ServicesFixture f;
  f.UntilReady();
  EXPECT_FALSE(f.bridge->isAvailableVideoAds());
}

TEST(BridgeLifetime, ASecondBridgeRemovesItselfAndTheFirstKeepsItsQueue) {
  ServicesFixture f;
  int ran = 0;
  // Queued before the second bridge exists. The callback running exactly once shows that the
  // newcomer neither emptied nor replaced the first bridge's queue.
  f.bridge->ExecuteOnMainThread.Enqueue([&] { ++ran; });
  f.scene().CreateObject("Bridge2")->AddComponent<Bridge>();
  // Checked before any frame runs: the second bridge must not take over the instance even for the
  // moment between its creation and its removal.
  EXPECT_EQ(Bridge::instance(), f.bridge);
  // This one frame has to do two things: run the queued callback and complete the removal of
  // Bridge2.
  f.Frame();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(f.scene().Find("Bridge2"), nullptr);
  EXPECT_EQ(Bridge::instance(), f.bridge);
}

}  // namespace services_bridge_test
