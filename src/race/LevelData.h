#pragma once
// A level layout as authored in content/levels/*.json: the route pieces, the props by type, the
// per-level settings of Level and RouteHandler, and the theme. docs/level_format.md has the
// format; LevelLoader turns it into scene objects.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "race/LevelTheme.h"
#include "race/PathAnimType.h"

namespace race {

/// What kind of path object a route piece becomes.
enum class PieceKind {
  Platform,  // a solid tile on the path layer
  Ladder,    // a ladder up a wall: a foot and a top path object
  Rope,      // a slide along a rope over a drop: an unseen rail under a drawn rope
};

struct RoutePiece {
  PieceKind kind = PieceKind::Platform;
  float length = 4;     // along the route
  float width = 3;      // across it
  float gap = 0;        // empty space before the piece
  float rise = 0;       // height of its top over the previous piece's top
  float thickness = 1;  // how far the tile reaches down
  std::string color;    // "" = the theme's path colours
  // A pulsing tile shrinks towards its centre to `pulseScale` and grows back, each way in
  // `pulseDuration` seconds, without end; 1 = it keeps its size.
  float pulseScale = 1;
  float pulseDuration = 1.2f;
  bool pulseStartsSmall = false;  // half a cycle out of step: neighbours take turns
};

/// A prop: a type name for PropFactory, where it stands, and its own fields in `json`.
struct PropEntry {
  std::string type;
  std::string name;     // scene object name ("" = the builder's default)
  int at = 0;           // index of the route piece it stands on
  glm::vec3 offset{0};  // x across, y above the piece top, z along from the piece's start
  nlohmann::json json;  // the whole entry, for the builder's own fields
};

struct LevelData {
  int level = 0;  // 1-based number; 0 for a layout outside the level list (bonus layouts)
  std::string title;
  int aiCount = 2;
  bool isBonusLevel = false;
  bool boss = false;     // a boss level: harder than its neighbours, marked on the level map
  int bonusSeconds = 0;  // the count-down of a timed bonus race here; 0 = the race timer's own
  int failTriggerDepth = -1;
  bool pathAnimationType = false;
  pathAnimType pathType = pathAnimType::type1;
  float orgScale = 0.79f;
  float revealSpeed = 3.5f;
  std::vector<float> aiSpeeds;  // per computer runner; empty = the scene's defaults
  float playerSpeed = 0;        // 0 = the scene's default
  std::vector<RoutePiece> route;
  std::vector<PropEntry> props;
  LevelTheme theme;  // the named theme with the file's own overrides
  std::string sourcePath;
};

/// Reads a level from JSON text; on failure returns false and says why in `error`.
bool ParseLevel(const std::string& text, LevelData& out, std::string& error);
/// Reads a level file.
bool LoadLevelFile(const std::string& path, LevelData& out, std::string& error);
/// Every "*.json" level in a folder, ordered by their "level" number (bonus layouts last).
std::vector<LevelData> LoadLevelFolder(const std::string& folder, std::vector<std::string>& errors);

/// "#rrggbb" or "#rrggbbaa" to a colour; anything else is white.
glm::vec4 ParseColor(const std::string& hex);

}  // namespace race
