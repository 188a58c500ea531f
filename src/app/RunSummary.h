#pragma once
// The line a headless run ends with: scene, level, frames and how the race stands, read from the
// state dump so it says what --state-out would.

#include <string>

#include <nlohmann/json.hpp>

namespace app {

/// E.g. "headless run: scene Game, level 3, 600 frames, result: won in place 1".
std::string RunSummary(const nlohmann::json& stateDump);

}  // namespace app
