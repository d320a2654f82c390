/*
 * Runs a complete game session from files written into a temporary data folder, then answers
 * questions from the trace it left. A test fills the public fields first, since Run reads them
 * once, and calls RunMore or session() only after a Run that returned true. The kept trace belongs
 * to the process, so runs must not overlap.
 */
#include "tests/support/game_run.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/prefs/player_prefs.h"

namespace testing_support {

GameRun::GameRun() {
  static int counter = 0;
  dataDir = (std::filesystem::temp_directory_path() /
             ("zentrovo_run_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)))
                .string();
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  // Drops records kept from earlier tests, which TimeOf would otherwise find first.
  engine::trace::ClearKept();
  engine::trace::KeepInMemory(true);
  engine::log::SetStderrEnabled(false);
}

GameRun::~GameRun() {
  // The session goes first, while its data folder and the trace still exist.
  session_.reset();
  engine::trace::KeepInMemory(false);
  engine::trace::ClearKept();
  engine::log::SetStderrEnabled(true);
  std::filesystem::remove_all(dataDir);
}

bool GameRun::Run(double seconds) {
  // The store is closed again before the session is created, so the session does not start with
  // this one open. With no prefs, no database is made here.
  if (!prefs.empty()) {
    engine::PlayerPrefs::Open(dataDir + "/prefs.db");
    for (auto& [k, v] : prefs) engine::PlayerPrefs::SetInt(k, v);
    engine::PlayerPrefs::Close();
  }
  app::ProgramOptions o;
  o.headless = true;
  o.width = width;
  o.height = height;
  o.dataDir = dataDir;
  o.cacheDir = dataDir + "/cache";
  o.seconds = seconds;
  if (!config.empty()) {
    o.configFile = dataDir + "/config.json";
    std::ofstream(o.configFile) << config;
  }
  if (!input.empty()) {
    o.inputFile = dataDir + "/input.jsonl";
    // `f` closes at the end of this block, so the script is completely written before the session
    // starts.
    std::ofstream f(o.inputFile);
    for (auto& l : input) f << l << "\n";
  }
  session_ = std::make_unique<app::GameSession>(o);
  std::string error;
  int code = 0;
  if (!session_->Start(&error, &code)) {
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller must check the
    // result.
    ADD_FAILURE() << "game did not start: " << error;
    return false;
  }
  session_->runtime().Run();
  return true;
}

// The tolerance of 1/120 s is half a frame at 60 per second, so rounding does not add a frame.
// From time 2, RunMore(0.5) goes on at 2.483 and stops at 2.5.
void GameRun::RunMore(double seconds) {
  engine::Runtime& rt = session_->runtime();
  double until = rt.scene().clock.time + seconds;
  while (rt.scene().clock.time + 1.0 / 120 < until) rt.RunFrame();
}

double GameRun::TimeOfLog(const std::string& msg) const { return TimeOf("msg", msg); }

// Only string values match; a number under `key` is passed over. A matching record must carry a
// numeric "t". As the failure value is negative, HasLog can test for >= 0.
double GameRun::TimeOf(const std::string& key, const std::string& value) const {
  for (auto& r : trace())
    if (r.contains(key) && r[key].is_string() && r[key].get<std::string>() == value)
      return r["t"].get<double>();
  return -1;
}

}  // namespace testing_support
