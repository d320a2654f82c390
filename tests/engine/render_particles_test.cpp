// Particle effects: the same seed plays the same way, bursts and rates emit what they say,
// Stop lets particles live out, Play reaches the child systems, and they are drawn.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "render_test_support.h"

namespace engine {
namespace render_particles_test {

// An idle system: set up while inactive so that playOnAwake does not start it.
ParticleSystem* Effect(Scene& scene, const std::string& name, Transform* parent = nullptr) {
  GameObject* o = scene.CreateObject(name, parent);
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->emissionRate = 0;
  o->SetActive(true);
  return p;
}

TEST(Particles, SameSeedSameParticlesAndEveryPlayRepeatsIt) {
  Scene scene;
  ParticleSystem* a = Effect(scene, "a");
  ParticleSystem* b = Effect(scene, "b");
  for (ParticleSystem* p : {a, b}) {
    p->burstCount = 20;
    p->emissionRate = 30;
    p->gravity = {0, -9.81f};
    p->shapeRadius = 0.5f;
    p->Play();
  }
  for (int i = 0; i < 30; ++i) {
    a->Simulate(1 / 60.f);
    b->Simulate(1 / 60.f);
  }
  ASSERT_EQ(a->particles().size(), b->particles().size());
  for (size_t i = 0; i < a->particles().size(); ++i)
    ASSERT_EQ(a->particles()[i].position, b->particles()[i].position);
  Vec2 first = a->particles()[0].position;

  a->Clear();
  a->Play();
  for (int i = 0; i < 30; ++i) a->Simulate(1 / 60.f);
  EXPECT_EQ(a->particles()[0].position, first);

  b->seed = 2;
  b->Clear();
  b->Play();
  for (int i = 0; i < 30; ++i) b->Simulate(1 / 60.f);
  EXPECT_NE(b->particles()[0].position, first);
}

TEST(Particles, BurstRateLifetimeAndStop) {
  Scene scene;
  ParticleSystem* p = Effect(scene, "fx");
  p->burstCount = 5;
  p->emissionRate = 10;
  p->lifetime = 0.5f;
  p->duration = 1;
  p->loop = false;
  p->Play();
  EXPECT_EQ(p->particles().size(), 5u);
  p->Simulate(0.3f);  // 3 emitted
  EXPECT_EQ(p->particles().size(), 8u);
  p->Simulate(0.3f);  // the burst dies at 0.5 s; 3 more emitted
  EXPECT_EQ(p->particles().size(), 6u);
  p->Simulate(0.5f);  // the cycle ends at 1 s: not looping, emission stops
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_TRUE(p->IsAlive());
  p->Simulate(1);
  EXPECT_FALSE(p->IsAlive());

  p->loop = true;
  p->Play();
  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->particles().size(), 5u) << "stopping keeps what is in flight";
  p->Simulate(0.2f);
  EXPECT_EQ(p->particles().size(), 5u);
}

TEST(Particles, PlayAndStopReachChildSystems) {
  Scene scene;
  ParticleSystem* parent = Effect(scene, "parent");
  ParticleSystem* child = Effect(scene, "child", parent->transform());
  child->burstCount = 3;
  parent->Play(false);
  EXPECT_FALSE(child->IsPlaying());
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_EQ(child->particles().size(), 3u);
  parent->Stop();
  EXPECT_FALSE(child->IsPlaying());
}

TEST(Particles, PlayOnAwakeRunsWithTheFrameAndDrawsDiscs) {
  auto r = Renderer::CreateHeadless(720, 1280);
  Scene scene;
  GameObject* cam = scene.CreateObject("cam");
  cam->AddComponent<Camera>()->backgroundColor = test::kGrey;
  GameObject* o = scene.CreateObject("sparks");
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();
  p->burstCount = 1;
  p->emissionRate = 0;
  p->startSpeed = 0;
  p->startSize = p->endSize = 1;
  p->startColor = p->endColor = test::kRed;
  o->SetActive(true);  // playOnAwake: activation plays it
  EXPECT_TRUE(p->IsPlaying());
  scene.clock.deltaTime = 0.1f;
  scene.RunStarts();
  scene.RunUpdate();
  EXPECT_NEAR(p->particles()[0].age, 0.1f, 1e-6);
  RenderSystem::Of(scene).Render(*r);
  EXPECT_TRUE(test::Near(test::Read(*r).At(360 + 50, 640), test::kRed));
  EXPECT_TRUE(test::Near(test::Read(*r).At(360 + 80, 640), test::kGrey));
  o->SetActive(false);
  EXPECT_TRUE(p->particles().empty());
}

}  // namespace render_particles_test
}  // namespace engine
