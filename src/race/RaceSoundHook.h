#pragma once
// Where the race's effect sounds go: the scene points this at the sound manager's effect
// channels (channel 2 or 3, clip index, playback pitch). Unset, the race is silent. The coin
// streak lives beside it: it only colours how the race sounds.

#include <functional>

#include "race/CoinStreak.h"

namespace race {

struct RaceSoundHook {
  static inline std::function<void(int channel, int index, float pitch)> play;
  static inline CoinStreak coinStreak;
  static void ResetState() {
    play = nullptr;
    coinStreak.Reset();
  }
};

}  // namespace race
