#pragma once
// Builds a scene's sound manager with the game's own clips: one music source and the four effect
// sources as children of `host`, the clip lists in the order the race plays them by.

#include "engine/core/GameObject.h"
#include "ui/SoundManager.h"

/// Adds the sources and the manager to `host` (which should be active, so music starts).
SoundManager& AddGameSoundManager(eng::GameObject& host);
