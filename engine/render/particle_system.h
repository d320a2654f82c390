#pragma once
// A simple particle effect: particles leave the object's position in a cone, fly in world
// space under a constant acceleration and change size and colour over their life. Every
// Play reseeds the system's own random source, so an effect plays the same way each time.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace engine {

class ParticleSystem final : public Drawable {
  ZEN_COMPONENT(ParticleSystem)

 public:
  bool playOnAwake = true;  ///< plays whenever the object becomes active
  bool loop = true;
  float duration = 1;       ///< seconds of one emission cycle; 0 emits without end
  float emissionRate = 10;  ///< particles per second while emitting
  int burstCount = 0;       ///< particles at the start of each cycle
  float lifetime = 1;       ///< seconds
  float startSpeed = 2;     ///< world units per second
  float direction = 90;     ///< degrees from +x of the cone's axis, plus the object's rotation
  float spread = 360;       ///< degrees, full opening of the cone
  float shapeRadius = 0;    ///< particles start in a disc of this radius, world units
  float startSize = 0.2f;   ///< world units across
  float endSize = 0.2f;
  Color startColor = Color::White();
  Color endColor = {1, 1, 1, 0};
  Vec2 gravity{0, 0};  ///< world units per second squared
  int maxParticles = 500;
  int seed = 1;
  Sprite sprite;  ///< drawn for each particle; empty draws discs

  struct Particle {
    Vec2 position;  ///< world
    Vec2 velocity;
    float age = 0;  ///< seconds
  };

  /// Starts a new emission (and, with children, that of every system below this object).
  void Play(bool withChildren = true);
  /// Stops emitting; particles in flight live out their lifetime.
  void Stop(bool withChildren = true);
  /// Removes every particle in flight.
  void Clear(bool withChildren = true);
  bool IsPlaying() const { return playing_; }
  /// Playing, or particles still in flight.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

  /// Advances the effect by `seconds` (Update does it with the frame time).
  void Simulate(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Draw(DrawContext& ctx) override;

 private:
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& fn);
  void Emit(int count);
  float Random01();

  std::mt19937 rng_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;
};

}  // namespace engine
