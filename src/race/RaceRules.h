#pragma once
// The race's pure rules: places from route progress and stars and keys at a completion. Components
// call these; tests check them directly.

#include <span>

namespace race {

/// One runner's progress as the place computation sees it.
struct RankInput {
  int currentPoint = 0;  // index of the path object it heads for
  float distToNext = 0;  // distance from its root to the path object after that index
};

/// Places (0 = first) by path index, ties broken by the distance to the next path object.
/// Equal distances share a place. `out` must be as long as `in`.
void ComputeRanks(std::span<const RankInput> in, std::span<int> out);

/// Stars for an arrival order: 3 for the first, 2 for the second, 1 otherwise.
int StarsForArrival(int arrival);

/// Whether a completion count (after adding this completion) earns a key.
bool EarnsKey(int totalCompletes, int chestToOpenLevels);

/// The held keys after earning one: never more than three.
int KeysAfterEarning(int held);

}  // namespace race
