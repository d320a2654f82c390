/*
 * Emits, moves and draws simple particles that live in world space once born. Play reseeds the
 * generator, restarts the cycle and emits a burst; each Update then advances the living particles
 * before adding the new ones due in that time. Stopping ends emission only, so particles already
 * out live on until their lifetime ends, while disabling removes them at once. Drawing blends size
 * and colour by age and uses either a sprite or a plain circle.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/time/clock.h"

namespace engine {

// Calls fn on this system first, then on those below it. The child search can return this system
// too, hence the check that keeps fn from running on it twice.
template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& fn) {
  fn(*this);
  if (!withChildren || !gameObject()) return;
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    if (p != this) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    // Reseeding makes each Play with the same seed draw the same random sequence. Living particles
    // are kept; Clear removes them.
    p.rng_.seed(static_cast<uint32_t>(p.seed));
    p.playing_ = true;
    p.cycleTime_ = 0;
    p.emitCarry_ = 0;
    p.Emit(p.burstCount);
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.playing_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

// A float holds every 24-bit integer exactly, so the result stays in [0, 1) and never rounds up to
// 1.
float ParticleSystem::Random01() {
  // 24 random bits: the same numbers on every standard library.
  return static_cast<float>(rng_() >> 8) * (1.f / 16777216.f);
}

void ParticleSystem::Emit(int count) {
  if (!transform()) return;
  Vec2 origin = transform()->position().xy();
  float axis = direction + transform()->rotation();
  // At maxParticles the rest of the count is dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    // The spread is centred on the axis: direction 90 with spread 30 gives angles from 75 to 105
    // degrees.
    float a = (axis + (Random01() - 0.5f) * spread) * kDegToRad;
    p.velocity = Vec2{std::cos(a), std::sin(a)} * startSpeed;
    p.position = origin;
    if (shapeRadius > 0) {
      // The square root spreads points evenly over the disc's area; a plain random radius would
      // crowd them at the centre.
      float r = shapeRadius * std::sqrt(Random01()), b = Random01() * 360.f * kDegToRad;
      p.position += Vec2{std::cos(b), std::sin(b)} * r;
    }
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Runs before emission, so particles born in this step start at age 0 and unmoved. It also runs
  // when playing_ is false, which lets the remaining ones finish.
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
  }
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });

  // A cycle shorter than this would loop without end on a long frame.
  const float cycle = duration > 0 ? std::max(duration, 0.01f) : 0.f;
  float remaining = seconds;
  // Splits the time at cycle ends so that bursts are not missed: with duration 1, cycleTime_ 0.9
  // and 0.3 seconds to go, the steps are 0.1, a looping burst, then 0.2. Without a cycle, one step
  // takes all of it.
  while (playing_ && remaining > 0) {
    float step = cycle > 0 ? std::min(remaining, cycle - cycleTime_) : remaining;
    // The fraction carries over, or low rates would never emit: a rate of 10 over 0.25 s gives
    // 2.5, so 2 are emitted and 0.5 is kept.
    emitCarry_ += std::max(emissionRate, 0.f) * step;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    cycleTime_ += step;
    remaining -= step;
    if (cycle > 0 && cycleTime_ >= cycle) {
      cycleTime_ = 0;
      if (loop)
        Emit(burstCount);
      else
        playing_ = false;
    }
  }
}

void ParticleSystem::OnEnable() {
  // Children are left out, as each has its own playOnAwake.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Draw(DrawContext& ctx) {
  if (particles_.empty() || color.a <= 0) return;
  // Keeps the age ratio from dividing by zero.
  float life = lifetime > 0 ? lifetime : 1.f;
  if (!sprite.empty()) {
    for (const Particle& p : particles_) {
      float t = p.age / life;
      float half = Lerp(startSize, endSize, t) * ctx.pixelsPerUnit / 2;
      if (half <= 0) continue;
      Vec2 c = ctx.worldToScreen.Apply(p.position).xy();
      int side = RasterBucket(half * 2);
      auto tex = sprite.IsVector() ? ctx.renderer.LoadSvg(sprite.path, side, side)
                                   : ctx.renderer.LoadImage(sprite.path);
      // All particles share this sprite, so a failed load ends the draw instead of trying again
      // for each of them.
      if (!tex) return;
      // An upright square in pixels: the object's rotation affects the emission direction, not the
      // image.
      Vec2 corners[4] = {{c.x - half, c.y - half},
                         {c.x + half, c.y - half},
                         {c.x + half, c.y + half},
                         {c.x - half, c.y + half}};
      ctx.renderer.DrawTexture(*tex, corners, Lerp(startColor, endColor, t) * color);
    }
    return;
  }
  for (const Particle& p : particles_) {
    float t = p.age / life;
    float r = Lerp(startSize, endSize, t) * ctx.pixelsPerUnit / 2;
    if (r > 0)
      ctx.renderer.FillCircle(ctx.worldToScreen.Apply(p.position).xy(), r,
                              Lerp(startColor, endColor, t) * color);
  }
}

ZEN_REGISTER(ParticleSystem, Drawable) {
  type.Field("playOnAwake", &ParticleSystem::playOnAwake);
  type.Field("loop", &ParticleSystem::loop);
  type.Field("duration", &ParticleSystem::duration);
  type.Field("emissionRate", &ParticleSystem::emissionRate).Range(0, 10000);
  type.Field("burstCount", &ParticleSystem::burstCount).Range(0, 10000);
  type.Field("lifetime", &ParticleSystem::lifetime);
  type.Field("startSpeed", &ParticleSystem::startSpeed);
  type.Field("direction", &ParticleSystem::direction);
  type.Field("spread", &ParticleSystem::spread);
  type.Field("shapeRadius", &ParticleSystem::shapeRadius);
  type.Field("startSize", &ParticleSystem::startSize);
  type.Field("endSize", &ParticleSystem::endSize);
  type.Field("startColor", &ParticleSystem::startColor);
  type.Field("endColor", &ParticleSystem::endColor);
  type.Field("gravity", &ParticleSystem::gravity);
  type.Field("maxParticles", &ParticleSystem::maxParticles).Range(0, 10000);
  type.Field("seed", &ParticleSystem::seed);
  type.Field("sprite", &ParticleSystem::sprite);
}

}  // namespace engine
