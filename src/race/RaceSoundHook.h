#pragma once
// Where the race's effect sounds go: the scene points this at the sound manager's effect
// channels (channel 2 or 3, clip index). Unset, the race is silent.

#include <functional>

namespace race {

struct RaceSoundHook {
  static inline std::function<void(int channel, int index)> play;
  static void ResetState() { play = nullptr; }
};

}  // namespace race
