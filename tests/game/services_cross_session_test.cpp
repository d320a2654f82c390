// The cross-promotion in the whole game: the screens ask for the panel and put it away as
// the player moves between the menu, a level, its popup and the level list; and a program
// killed in the middle of a video download leaves no video that a later run would show.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "engine/prefs/player_prefs.h"
#include "services/ads_infor.h"
#include "services_cross_support.h"
#include "tests/game/screens_support.h"
#include "tests/support/game_run.h"

extern char** environ;

namespace cross_test {
namespace services_cross_session_test {

using screens_test::Screens;
using screens_test::Snapshot;
using testing_support::GameRun;

bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

std::string CrossName(const engine::trace::Record& snap) {
  return snap["texts"].value("CrossAds/Name", "");
}

TEST(CrossAdsScreens, MenuLevelPopupAndListShowAndHideThePanel) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}, {"LastLevelKey", 3}, {"CurrentLevelKey", 3}};
  engine::PlayerPrefs::Open(run.dataDir + "/prefs.db");
  for (int id : {1, 2}) {
    std::ofstream(run.dataDir + "/cache" + std::to_string(id) + ".mp4", std::ios::binary)
        << PromoClip();
    engine::PlayerPrefs::SetString("adsInfor" + std::to_string(id - 1),
                                   AdsInfor(id, "https://cdn.example/v", "https://store.example/g",
                                            "Game" + std::to_string(id))
                                       .ToJson());
  }
  engine::PlayerPrefs::SetInt("CROSS_TOTAL", 2);
  engine::PlayerPrefs::Close();
  run.input = {
      R"({"t":0.45,"snapshot":"start"})",
      R"({"t":0.7,"snapshot":"asked"})",
      R"({"t":1.5,"snapshot":"menu"})",
      R"({"t":2,"tap":"MainMenu/Play"})",
      R"({"t":2.2,"snapshot":"play"})",
      R"({"t":3.5,"stroke":[[-2.4,-1.6],[-1.9,-1.6]],"duration":0.2})",
      R"({"t":9.5,"snapshot":"popup"})",
      R"({"t":9.7,"tap":"LosePopup/Menu"})",
      R"({"t":11.5,"snapshot":"back"})",
      R"({"t":12,"tap":"MainMenu/SelectLevel"})",
      R"({"t":12.2,"snapshot":"leaving"})",
      R"({"t":13.5,"snapshot":"listTop"})",
      R"({"t":14,"tap":"ListLevel/Level 96"})",
      R"({"t":15,"snapshot":"listEnd"})",
  };
  ASSERT_TRUE(run.Run(15.1));
  struct Case {
    const char* snapshot;
    const char* screen;  // the screen the panel shows in
    bool panel, named;
  } cases[] = {
      {"start", "MainMenu", false, false},  // asked 0.5 s after the start
      {"asked", "MainMenu", true, false},   // the video comes 0.5 s later
      {"menu", "MainMenu", true, true},
      {"play", "MainMenu", false, false},      // Play puts it away at once
      {"popup", "LosePopup", true, true},      // 0.1 s after the popup opened
      {"back", "MainMenu", true, true},        // back in the menu
      {"leaving", "MainMenu", false, false},   // the level list is on its way
      {"listTop", "ListLevel", false, false},  // the footer is out of sight
      {"listEnd", "ListLevel", true, true},    // the footer shows it
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.snapshot);
    const auto* snap = Snapshot(run, c.snapshot);
    ASSERT_NE(snap, nullptr);
    auto screens = Screens(*snap);
    EXPECT_TRUE(Has(screens, c.screen));
    EXPECT_EQ(Has(screens, "CrossAds"), c.panel);
    std::string name = CrossName(*snap);
    EXPECT_EQ(!name.empty(), c.named) << name;
    if (c.named) {
      EXPECT_TRUE(name == "Game1" || name == "Game2") << name;
    }
  }
  int asks = 0;
  for (auto& r : run.trace()) asks += r.value("msg", "") == "ShowCrossAds";
  EXPECT_EQ(asks, 4) << "start, popup, back to the menu, list footer";
  EXPECT_NEAR(run.TimeOfLog("ShowCrossAds"), 0.5, 1.0 / 60 + 1e-6);
}

/// Serves the configuration naming one video, which it sends half of and then holds until
/// released.
class HeldVideoServer : public LocalHttp {
 public:
  HeldVideoServer() {
    server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      nlohmann::json j = {
          {"ad_inhouse", "1-" + Url("/held.mp4") + "-https://store.example/g1-Game1"}};
      res.set_content(j.dump(), "application/json");
    });
    server().Get("/held.mp4", [this](const httplib::Request&, httplib::Response& res) {
      size_t size = PromoClip().size();
      res.set_content_provider(
          size, "video/mp4", [this, size](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset == 0) return sink.write(PromoClip().data(), size / 2);
            std::unique_lock lock(mutex_);
            release_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
            return sink.write(PromoClip().data() + offset, size - offset);
          });
    });
    Start();
  }
  ~HeldVideoServer() {
    Release();
    Stop();
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    release_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
};

std::vector<std::string> PartFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".part-") != std::string::npos) out.push_back(e.path());
  return out;
}

TEST(CrossAdsScreens, AKillDuringADownloadLeavesNoVideoAndTheNextRunFetchesItWhole) {
  HeldVideoServer server;
  GameRun run;
  run.config = R"({"remoteConfigUrl":")" + server.Url("/config") + R"("})";
  std::ofstream(run.dataDir + "/config.json") << run.config;
  std::string data = run.dataDir;
  std::vector<std::string> args = {ZENTROVO_BINARY, "--headless",
                                   "--seconds",     "100000",
                                   "--data-dir",    data,
                                   "--cache-dir",   data + "/c",
                                   "--config",      data + "/config.json"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  ASSERT_EQ(posix_spawn(&pid, ZENTROVO_BINARY, &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  // Half of the video is on its way to disk: wait (bounded) until some of it is written.
  bool writing = false;
  for (int i = 0; i < 30000 && !writing; ++i) {
    for (auto& p : PartFiles(data)) writing = writing || fs::file_size(p) > 0;
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(writing) << "the download never started";
  EXPECT_FALSE(fs::exists(data + "/cache1.mp4"));
  EXPECT_EQ(PartFiles(data).size(), 1u);

  // The next run over the same folder.
  server.Release();
  ASSERT_TRUE(run.Run(0.1));
  for (int i = 0; i < 20000 && !run.HasLog("File Saved!"); ++i) {
    run.RunMore(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(run.HasLog("File Saved!"));
  EXPECT_TRUE(ReadFile(data + "/cache1.mp4") == PromoClip());
  EXPECT_TRUE(PartFiles(data).empty());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("CROSS_TOTAL"), 1);
}

}  // namespace services_cross_session_test
}  // namespace cross_test
