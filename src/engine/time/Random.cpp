/*
 * Draws random numbers from one generator kept in the current engine context, so integer and float
 * draws advance the same sequence and Seed restarts it for both.
 */
#include "engine/time/Random.h"

#include "engine/core/EngineContext.h"

#include <random>

namespace eng {

namespace {
struct RandomState {
  std::mt19937_64 gen{20261222};
};
std::mt19937_64& Generator() { return EngineContext::Current().Get<RandomState>().gen; }
}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // This distribution includes both ends, hence the minus one: Range(0, 3) draws 0, 1 or 2.
  std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
  return dist(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> dist(min, max);
  return dist(Generator());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace eng
