// Scene graph and time: copying a 200-object prefab, advancing 10,000 pending delays by one
// frame, and the whole program from start to exit for one headless frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/time/scheduler.h"

namespace engine {

class BenchProbe : public Component {
  ZEN_COMPONENT(BenchProbe)
 public:
  float value = 1;
  Handle<GameObject> target;
};
ZEN_REGISTER(BenchProbe, Component) {
  type.Field("value", &BenchProbe::value);
  type.Field("target", &BenchProbe::target);
}

}  // namespace engine

using namespace engine;

static void BM_Instantiate200ObjectPrefab(benchmark::State& state) {
  Scene scene;
  GameObject* prefab = scene.CreateObject("prefab");
  prefab->SetActive(false);
  GameObject* parent = prefab;
  // Counts from 1 because the root is the first of the 200 objects.
  for (int i = 1; i < 200; ++i) {
    // Each object hangs under the one before it, except that every tenth returns to the root. That
    // gives 20 chains: o1 to o9, then o10 to o19 and so on up to o199.
    GameObject* o =
        scene.CreateObject("o" + std::to_string(i), (i % 10 ? parent : prefab)->transform());
    auto* p = o->AddComponent<BenchProbe>();
    // Set before parent moves on, so it refers to the object made just before. For o10 that is o9,
    // in another chain, although o10 itself hangs under the root.
    p->target = parent;
    parent = o;
  }
  for (auto _ : state) {
    GameObject* copy = scene.Instantiate(prefab);
    benchmark::DoNotOptimize(copy);
    // Destroying the copy off the clock leaves only Instantiate in the figure and keeps the scene
    // from growing between passes.
    state.PauseTiming();
    scene.DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate200ObjectPrefab)->Unit(benchmark::kMicrosecond);

static void BM_Advance10000Delays(benchmark::State& state) {
  Scene scene;
  GameObject* o = scene.CreateObject("owner");
  auto* owner = o->AddComponent<BenchProbe>();
  Scheduler& s = Scheduler::Of(scene);
  int ran = 0;
  // A delay of 1000 s at 1/60 s per tick comes due after about 60,000 ticks; before that, all
  // 10,000 are still pending.
  for (int i = 0; i < 10000; ++i)
    s.Delay(
        owner, [&ran] { ++ran; }, 1000.f);
  for (auto _ : state) {
    // No run loop drives this scene, so the frame number is advanced by hand before each tick.
    scene.clock.frameCount++;
    s.Tick(1.f / 60);
  }
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_Advance10000Delays)->Unit(benchmark::kMicrosecond);

static void BM_ProgramOneHeadlessFrame(benchmark::State& state) {
  std::string cmd = std::string(ZENTROVO_BINARY) +
                    " --headless --frames 1 --data-dir /tmp/zentrovo-bench-start --cache-dir "
                    "/tmp/zentrovo-bench-start/cache > /dev/null 2>&1";
  for (auto _ : state) {
    // The time includes starting the shell that runs the command.
    int rc = std::system(cmd.c_str());
    if (rc != 0) state.SkipWithError("zentrovo failed");
  }
}
BENCHMARK(BM_ProgramOneHeadlessFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
