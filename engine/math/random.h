#pragma once
// The one seeded random source behind every random choice of the game, so that a run with
// the same seed and input is the same run.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint32_t seed);
  /// Uniform in [0, 1].
  static float Value();
  /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Uniform in [min, max].
  static float Range(float min, float max);
};

}  // namespace engine
