#pragma once
// The seeded random source of the game (--seed). Integer ranges include min and exclude max;
// float ranges include both ends.

#include <cstdint>

namespace eng {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  /// Uniform integer in [min, max); returns min when max <= min.
  static int Range(int min, int maxExclusive);
  /// Uniform float in [min, max].
  static float Range(float min, float max);
  /// Uniform float in [0, 1].
  static float Value();
};

}  // namespace eng
