#pragma once
// The "race" section of the state dump: level, race flags, every runner, coins and the timer.

#include <nlohmann/json.hpp>

namespace race {

/// The section's value now (level 0 and no runners when no race controller exists).
nlohmann::json RaceDebugState();
/// Registers the section with the engine's state dump.
void RegisterRaceDebugState();

}  // namespace race
