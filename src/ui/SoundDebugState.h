#pragma once
// The "sound" section of the state dump: what the current sound manager's music source plays,
// the two switches, what each effect source played last and at which pitch, the coin streak.

#include <nlohmann/json.hpp>

/// The section's value now (`"manager": false` when no sound manager exists).
nlohmann::json SoundDebugState();
/// Registers the section with the engine's state dump.
void RegisterSoundDebugState();
