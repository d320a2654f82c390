// The level loop: LoadLevel of a real level up to the next frame (as Next and Replay do it,
// and as the first load of a level in a process does it), and one MouseEnter on a 650-point
// stroke (length sum and outline rebuild).
#include <benchmark/benchmark.h>

#include "app/game_session.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "core/line.h"
#include "engine/input/pointer.h"
#include "engine/log/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"

static std::unique_ptr<app::GameSession> Session() {
  engine::log::SetStderrEnabled(false);
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::SetInt("FirstOpenKey", 0);
  app::ProgramOptions o;
  o.headless = true;
  o.width = 1080;
  o.height = 1920;
  o.memoryStore = true;
  o.dataDir = o.cacheDir = "/tmp/zentrovo-bench-level";
  auto s = std::make_unique<app::GameSession>(o);
  std::string error;
  int code;
  if (!s->Start(&error, &code)) return nullptr;
  s->runtime().RunFrame();
  return s;
}

static void BM_LoadLevelToNextFrame(benchmark::State& state) {
  auto s = Session();
  if (!s) return state.SkipWithError("no session");
  for (auto _ : state) {
    GameController::instance->LoadLevel(3);
    s->runtime().RunFrame();
  }
}
BENCHMARK(BM_LoadLevelToNextFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);  // the report's _median line is the figure

// The same with every parsed document dropped first: the first load of a level in a process,
// which reads and parses its file and prefabs.
static void BM_LoadLevelToNextFrameFilesUnread(benchmark::State& state) {
  auto s = Session();
  if (!s) return state.SkipWithError("no session");
  for (auto _ : state) {
    state.PauseTiming();
    engine::Resources::ClearCache();
    state.ResumeTiming();
    GameController::instance->LoadLevel(3);
    s->runtime().RunFrame();
  }
}
BENCHMARK(BM_LoadLevelToNextFrameFilesUnread)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);  // the report's _median line is the figure

static void BM_MouseEnterOn650PointStroke(benchmark::State& state) {
  auto s = Session();
  if (!s) return state.SkipWithError("no session");
  GameController::instance->LoadLevel(3);
  s->runtime().RunFrame();
  Line* line = GameController::instance->line.Get();
  line->MouseDown();
  engine::Camera* cam = engine::Camera::main();
  // 650 points 0.031 apart in a zigzag that stays in the open top of the view.
  for (int i = 0; i < 650; ++i) {
    float x = -2.5f + (i % 160) * 0.031f, y = 3.0f - (i / 160) * 0.2f;
    line->SetPoint({x, y});
  }
  engine::Vec3 far = cam->WorldToScreenPoint({2.6f, 3.4f, 0});
  engine::PointerState p;
  p.held = true;
  p.position = {far.x, far.y};
  engine::Input::SetFrameState(p);
  for (auto _ : state) {
    line->MouseEnter();  // past the budget it returns after summing; below it, it adds a point
    state.PauseTiming();
    if (line->points.size() > 650) {
      line->points.pop_back();
      line->lineRenderer->SetPositionCount(650);
    }
    state.ResumeTiming();
  }
  state.counters["points"] = static_cast<double>(line->points.size());
}
BENCHMARK(BM_MouseEnterOn650PointStroke)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
