/*
 * Passes clip requests to the RaceSoundHook::play callback, if one is set.
 */
#include "race/RaceAudio.h"

#include "engine/time/Time.h"
#include "race/RaceSoundHook.h"

namespace race {

void PlaySource2Clip(int index) {
  // The streak advances even without a callback; RaceFeel sizes its pop by it.
  const float pitch =
      index == kCoinClip ? RaceSoundHook::coinStreak.Collect(eng::Time::time()) : 1.0f;
  if (RaceSoundHook::play) RaceSoundHook::play(2, index, pitch);
}

void PlaySource3Clip(int index) {
  if (RaceSoundHook::play) RaceSoundHook::play(3, index, 1.0f);
}

}  // namespace race
