#include "race/RaceAudio.h"

#include "race/RaceSoundHook.h"

namespace race {

void PlaySource2Clip(int index) {
  if (RaceSoundHook::play) RaceSoundHook::play(2, index);
}

void PlaySource3Clip(int index) {
  if (RaceSoundHook::play) RaceSoundHook::play(3, index);
}

}  // namespace race
