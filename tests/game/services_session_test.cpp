// The services in the whole game, headless: a rewarded video over a level in play, closed
// with a real press on its Close button (which must not reach the level) or with the "ad"
// input line; and the program sending its analytics records to a collector from its outbox.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/game_controller.h"
#include "core/line.h"
#include "engine/platform/ad_mediation.h"
#include "engine/platform/analytics_outbox.h"
#include "services/bridge.h"
#include "tests/engine/platform_analytics_collector.h"
#include "tests/support/game_run.h"

namespace services_session_test {

using testing_support::GameRun;

TEST(ServicesSession, RewardedVideoOverALevelRewardsOnceAndKeepsTheLevelUntouched) {
  GameRun run;
  // A stroke drawn across the video, then a press on its Close button, whose centre is at
  // (966, 126) on a 1080 x 1920 screen (top right, under the canvas scale 1.5).
  run.input = {R"({"t":1.5,"snapshot":"ad"})",
               R"({"t":2,"pointer":"down","x":300,"y":900})",
               R"({"t":2.1,"pointer":"move","x":500,"y":1000})",
               R"({"t":2.2,"pointer":"move","x":700,"y":1100})",
               R"({"t":2.3,"pointer":"up","x":700,"y":1100})",
               R"({"t":2.5,"pointer":"down","x":966,"y":126})",
               R"({"t":2.55,"pointer":"up","x":966,"y":126})",
               R"({"t":5,"ad":"close"})",
               R"({"t":5.5,"ad":"close"})"};
  ASSERT_TRUE(run.Run(1));
  ASSERT_TRUE(run.HasLog("Load 01"));
  int rewards = 0;
  Bridge::instance()->ShowReward([&] { ++rewards; });
  run.RunMore(2.5);  // the next video is ready half a second after the close
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(engine::platform::Ads()->IsShowingAd());
  EXPECT_TRUE(GameController::instance->line->points.empty()) << "the stroke reached the level";

  Bridge::instance()->ShowReward([&] { ++rewards; });
  run.RunMore(2.5);
  EXPECT_EQ(rewards, 2) << "closed by the input line at 5 s";
  EXPECT_TRUE(run.HasLog("input: no rewarded video is on screen to close")) << "the second close";

  const engine::trace::Record* snapshot = nullptr;
  for (auto& r : run.trace())
    if (r.contains("snapshot")) snapshot = &r;
  ASSERT_NE(snapshot, nullptr);
  auto screens = (*snapshot)["screens"];
  EXPECT_NE(std::find(screens.begin(), screens.end(), "RewardedAd"), screens.end()) << screens;
  EXPECT_EQ((*snapshot)["texts"]["RewardedAd/Header"], "Rewarded video");

  int impressions = 0;
  for (auto& r : run.trace())
    if (r.value("name", "") == "ad_impression") ++impressions;
  EXPECT_EQ(impressions, 2);
  // Nothing drawn over the ad reached the level: no verdict.
  EXPECT_FALSE(run.HasLog("CheckLose"));
  EXPECT_FALSE(run.HasLog("CheckWin"));
  EXPECT_FALSE(run.HasLog("Fail 01"));
}

TEST(ServicesSession, ProgramSendsItsAnalyticsFromTheOutboxOnce) {
  test::Collector collector;
  collector.Start();
  auto dir =
      std::filesystem::temp_directory_path() / ("zentrovo_services_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "config.json") << R"({"analyticsUrl":")" << collector.url() << R"("})";
  std::string cmd = std::string(ZENTROVO_BINARY) + " --headless --seconds 20 --data-dir " +
                    (dir / "data").string() + " --cache-dir " + (dir / "cache").string() +
                    " --config " + (dir / "config.json").string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  std::vector<std::string> names;
  for (auto& body : collector.bodies())
    for (auto& r : body["records"]) names.push_back(r["name"].get<std::string>());
  EXPECT_EQ(std::count(names.begin(), names.end(), "LevelLoaded_01"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "LevelLoaded"), 1);
  engine::platform::AnalyticsOutbox box;
  std::string why;
  ASSERT_TRUE(box.Open((dir / "data" / "analytics.db").string(), &why)) << why;
  EXPECT_EQ(box.Count(), 0) << "accepted records leave the outbox";
  box.Close();
  std::filesystem::remove_all(dir);
}

}  // namespace services_session_test
