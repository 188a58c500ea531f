#pragma once
// Builds a scene's sound manager with the game's own clips: one music source and the four effect
// sources as children of `host`, the clip lists in the order the race plays them by.

#include "engine/core/GameObject.h"
#include "ui/SoundManager.h"

/// Volumes of the game's sound sources: effects, and the music a little under them.
constexpr float kEffectVolume = 0.7f;
constexpr float kMusicVolume = 0.43f;

/// Adds the sources and the manager to `host` (which should be active, so music starts). In the
/// race scene (`raceScene`) track 0 is the race track the fielded level's theme names.
SoundManager& AddGameSoundManager(eng::GameObject& host, bool raceScene = false);

/// Plays a race effect on the current sound manager's effect channel 2 or 3 at `pitch`.
void PlayRaceEffect(int channel, int index, float pitch);
