// Physics step cost of a busy level: 50 dynamic bodies falling into a walled pit through 20
// trigger areas, thrown back up every 3 s so that they never settle and sleep.
// Reports the median and 95th percentile of single steps and of 3-step frames (the most a
// frame runs at 60 fps with a 50 Hz step and a frame-time spike).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

class Pit {
 public:
  Pit() {
    Static({0, -4.5f}, {6, 1});
    Static({-3, 0}, {0.5f, 10});
    Static({3, 0}, {0.5f, 10});
    for (int i = 0; i < 20; ++i) {
      // Thin bands and squares spread over the fall.
      Vec2 size = i % 2 ? Vec2(5, 0.1f) : Vec2(0.8f, 0.8f);
      GameObject* o = Static({-2 + 0.2f * i, 3.5f - 0.38f * i}, size);
      o->GetComponent<BoxCollider2D>()->isTrigger = true;
    }
    for (int i = 0; i < 50; ++i) {
      GameObject* o = scene_.CreateObject("body");
      bodies_.push_back(o->AddComponent<RigidBody2D>());
      if (i % 2)
        o->AddComponent<CircleCollider2D>()->radius = 0.18f;
      else
        o->AddComponent<BoxCollider2D>()->size = {0.35f, 0.3f};
    }
    Respawn();
  }

  void Step() {
    if (++steps_ % 150 == 0) Respawn();
    scene_.RunStarts();
    scene_.RunFixedUpdate();
    PhysicsWorld::Of(scene_).Step(Clock::kFixedDeltaTime);
    scene_.FlushDestroyed();
  }

 private:
  GameObject* Static(Vec2 at, Vec2 size) {
    GameObject* o = scene_.CreateObject("static");
    o->transform()->SetPosition({at.x, at.y, 0});
    o->AddComponent<BoxCollider2D>()->size = size;
    return o;
  }

  void Respawn() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
      Transform* t = bodies_[i]->transform();
      t->SetPosition({-2.2f + 0.45f * (i % 10), 4 + 0.45f * (i / 10), 0});
      t->SetRotation(11.f * i);
      bodies_[i]->SetVelocity({0, -2});
    }
  }

  Scene scene_;
  std::vector<RigidBody2D*> bodies_;
  long long steps_ = 0;
};

void Report(benchmark::State& state, std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p95_us"] = us[us.size() * 95 / 100];
  state.counters["max_us"] = us.back();
}

template <int kSteps>
void BM_Physics(benchmark::State& state) {
  Pit pit;
  for (int i = 0; i < 150; ++i) pit.Step();  // first fall, then measure from a respawn on
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) pit.Step();
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  Report(state, us);
}

BENCHMARK(BM_Physics<1>)->Name("PhysicsStep")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Physics<3>)
    ->Name("PhysicsFrame3Steps")
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
