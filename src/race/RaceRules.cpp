/*
 * Stateless rules: places come from comparing each runner with the others, stars and keys from
 * plain counts.
 */
#include "race/RaceRules.h"

#include <algorithm>

namespace race {

void ComputeRanks(std::span<const RankInput> in, std::span<int> out) {
  for (std::size_t a = 0; a < in.size(); ++a) {
    int rank = 0;
    for (std::size_t b = 0; b < in.size(); ++b) {
      if (a == b) continue;
      if (in[a].currentPoint < in[b].currentPoint) {
        ++rank;
      } else if (in[a].currentPoint == in[b].currentPoint && in[a].distToNext > in[b].distToNext) {
        // Two leaders level on both values each keep rank 0, and the runner behind them gets 2.
        ++rank;
      }
    }
    out[a] = rank;
  }
}

int StarsForArrival(int arrival) {
  if (arrival == 0) return 3;
  if (arrival == 1) return 2;
  return 1;
}

bool EarnsKey(int totalCompletes, int chestToOpenLevels) {
  // Testing for a positive interval first keeps zero out of the modulo.
  return chestToOpenLevels > 0 && totalCompletes % chestToOpenLevels == 0;
}

int KeysAfterEarning(int held) { return held >= 3 ? 3 : std::clamp(held + 1, 0, 3); }

}  // namespace race
