#pragma once
// LevelLoader: turns a LevelData into a level layout — a root with Level, a "Route" with
// RouteHandler and its path objects (child 0 "Waypoint", child 1 "Piece" at the reveal's full
// scale), the props by type, the podiums and the finish camera point.

#include <string>

#include "engine/core/GameObject.h"
#include "race/LevelData.h"

namespace race {

/// Builds the layout under `parent` (null: a scene root) and returns its root, named
/// "Level N" (or "Bonus Level" for a layout outside the level list).
eng::GameObject& BuildLevelLayout(const LevelData& data, eng::GameObject* parent);
/// Builds the layout onto an existing root (its Level, route, props, podiums).
void BuildLevelLayoutInto(const LevelData& data, eng::GameObject& root);
/// "Level N", or "Bonus Level" for a layout outside the level list.
std::string LayoutName(const LevelData& data);

/// The height of the platform top of the route's last piece, and its far end along z.
glm::vec3 RouteEnd(const LevelData& data);

}  // namespace race
