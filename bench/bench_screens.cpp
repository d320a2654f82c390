// Screens: a cold start headless up to the first frame of the main menu, and opening the
// level list with its scroll jump.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_session.h"
#include "engine/log/log.h"
#include "engine/prefs/player_prefs.h"
#include "ui/list_level.h"
#include "ui/ui_controller.h"

static const std::string kDataDir = "/tmp/zentrovo-bench-screens";

static void BM_ColdStartToMainMenuFrame(benchmark::State& state) {
  // The directory is not removed afterwards; create_directories accepts one left by an earlier
  // run.
  std::filesystem::create_directories(kDataDir);
  // A returning player: the start-up shows the main menu.
  std::string prepare = std::string(ZENTROVO_BINARY) + " prefs set FirstOpenKey 0 --data-dir " +
                        kDataDir + " > /dev/null";
  // Without the stored key the loop would time a different start-up, so the benchmark stops here
  // if the command fails.
  if (std::system(prepare.c_str()) != 0) return state.SkipWithError("cannot prepare the store");
  std::string cmd = std::string(ZENTROVO_BINARY) + " --headless --frames 1 --data-dir " + kDataDir +
                    " > /dev/null 2>&1";
  // Each pass starts a new process through the shell, so nothing held in memory carries over from
  // one start to the next.
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("zentrovo failed");
}
BENCHMARK(BM_ColdStartToMainMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_OpenLevelListWithScrollJump(benchmark::State& state) {
  engine::log::SetStderrEnabled(false);
  engine::PlayerPrefs::Close();
  // Both keys are written before the session is created, so start-up code that reads them finds a
  // returning player with level 40.
  engine::PlayerPrefs::SetInt("FirstOpenKey", 0);
  engine::PlayerPrefs::SetInt("LastLevelKey", 40);
  app::ProgramOptions o;
  o.headless = true;
  o.width = 1080;
  o.height = 1920;
  o.memoryStore = true;
  o.dataDir = o.cacheDir = kDataDir;
  app::GameSession session(o);
  std::string error;
  int code;
  if (!session.Start(&error, &code)) return state.SkipWithError(error.c_str());
  // One frame runs outside the timed loop, which keeps first-frame work out of the figures.
  session.runtime().RunFrame();
  ListLevel* list = session.runtime().scene().FindObjectOfType<ListLevel>(true);
  if (!list) return state.SkipWithError("no level list in the main scene");
  for (auto _ : state) {
    list->OnOpen(false, true);
    state.PauseTiming();
    // Closing is not timed, but it has to happen so that the next pass opens a closed list again.
    list->OnClose();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenLevelListWithScrollJump)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
