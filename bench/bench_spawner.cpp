// Level 69 left pouring: the cost of one frame after the spawner has run for 0, 60 or 300
// seconds of game time with nothing drawn. Fallen copies are switched off by the drain, so
// the cost stays flat; the counters say how many copies were poured and how many still act.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/game_session.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "engine/log/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"

static std::unique_ptr<app::GameSession> PouringSession(int seconds) {
  engine::log::SetStderrEnabled(false);
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::SetInt("FirstOpenKey", 0);
  app::ProgramOptions o;
  o.headless = true;
  o.width = 1080;
  o.height = 1920;
  o.memoryStore = true;
  o.dataDir = o.cacheDir = "/tmp/zentrovo-bench-spawner";
  auto s = std::make_unique<app::GameSession>(o);
  std::string error;
  int code;
  if (!s->Start(&error, &code)) return nullptr;
  s->runtime().RunFrame();
  GameController::instance->LoadLevel(69);
  for (int i = 0; i < seconds * 60; ++i) s->runtime().RunFrame();
  return s;
}

static void BM_Level69FrameAfterPouring(benchmark::State& state) {
  auto s = PouringSession(static_cast<int>(state.range(0)));
  Level* level = s ? GameController::instance->currentLevel.Get() : nullptr;
  if (!level || !level->lineParent) return state.SkipWithError("level 69 did not load");
  for (auto _ : state) s->runtime().RunFrame();
  engine::Transform* copies = level->lineParent.Get();
  int active = 0;
  for (int i = 0; i < copies->childCount(); ++i)
    if (copies->GetChild(i)->gameObject()->activeSelf()) ++active;
  state.counters["poured"] = copies->childCount();
  state.counters["active"] = active;
}
BENCHMARK(BM_Level69FrameAfterPouring)
    ->Arg(0)
    ->Arg(60)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

BENCHMARK_MAIN();
