#pragma once
// The rules a level document must meet before anything of it is built: the type and range of
// every field, the counts, the route's length and how deep props nest. A refusal names the
// field (as a JSON pointer such as /route/3/rise) and the rule it breaks.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace race {

struct LevelLimits {
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  static constexpr int kMaxJsonDepth = 16;
  static constexpr std::size_t kMinPieces = 2;
  static constexpr std::size_t kMaxPieces = 1000;
  static constexpr std::size_t kMaxProps = 4000;
  static constexpr float kMaxRouteLength = 3000;  // along z, gaps and ladder towers included
  static constexpr int kMaxPropNesting = 4;       // "moving" holding "moving" holding ...
  static constexpr std::size_t kMaxString = 200;
  static constexpr std::size_t kMaxArray = 64;
  static constexpr double kMaxMagnitude = 10000;  // any number the table does not name
};

/// Checks the whole document; on failure returns false with "<field>: <rule>" in `error`.
bool CheckLevelDocument(const nlohmann::json& doc, std::string& error);

}  // namespace race
