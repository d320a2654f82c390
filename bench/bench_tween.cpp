// Cost of one frame of tweens: many single moves, and many three-step sequences.
#include <benchmark/benchmark.h>

#include "engine/scene/scene.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"

namespace {

using namespace engine;

// Stands in for the run loop: it advances the frame number, then the tweens by 1/60 s.
void Frame(Scene& scene) {
  scene.clock.frameCount++;
  TweenSystem::Of(scene).Tick(1.f / 60);
}

void BM_MoveTweensPerFrame(benchmark::State& state) {
  Scene scene;
  std::vector<Transform*> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(scene.CreateObject("o")->transform());
  // At 1/60 s per frame a leg of 1e6 s lasts 60 million frames, so the measured frames stay inside
  // the first leg.
  for (Transform* t : items) DoMove(t, {5, 5, 0}, 1e6f).SetLoops(-1, LoopType::Yoyo);
  // An untimed frame takes any first-tick work out of the measurement.
  Frame(scene);
  for (auto _ : state) Frame(scene);
  // Counts one item per tween and frame, so the rates for 100 and 1000 tweens can be compared
  // directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveTweensPerFrame)->Arg(100)->Arg(1000);

void BM_WiggleSequencesPerFrame(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < state.range(0); ++i) {
    Transform* t = scene.CreateObject("o")->transform();
    // Three steps of 0.15 s make a loop of 0.45 s, about 27 frames, so the timed frames also cross
    // step changes and restarts.
    Sequence::Create(t->gameObject())
        .Append(DoLocalRotate(t, 1.75f, 0.15f))
        .Append(DoLocalRotate(t, -1.75f, 0.15f))
        .Append(DoLocalRotate(t, 0, 0.15f))
        .SetLoops(-1);
  }
  Frame(scene);
  for (auto _ : state) Frame(scene);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WiggleSequencesPerFrame)->Arg(100)->Arg(1000);

void BM_StartAndFinishTween(benchmark::State& state) {
  Scene scene;
  Transform* t = scene.CreateObject("o")->transform();
  for (auto _ : state) {
    // The tween lasts exactly the 1/60 s that Frame advances, so each pass starts and finishes one
    // and none pile up.
    DoScale(t, 2, 1.f / 60);
    Frame(scene);
  }
}
BENCHMARK(BM_StartAndFinishTween);

}  // namespace

BENCHMARK_MAIN();
