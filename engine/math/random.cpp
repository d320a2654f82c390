#include "engine/math/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Engine() {
  static std::mt19937 rng(12345u);
  return rng;
}
}  // namespace

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

// Distributions are computed by hand: the standard ones differ between library versions.
float Random::Value() { return static_cast<float>(Engine()() / 4294967295.0); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint32_t span = static_cast<uint32_t>(maxExclusive - minInclusive);
  return minInclusive + static_cast<int>(Engine()() % span);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
