#pragma once
// Steering shared by the runners and the route test runner: the unit direction towards a
// waypoint, and turning a body about the vertical axis towards a direction.

#include "engine/core/Transform.h"

namespace race {

/// Unit vector from `from` to `to`, or zero when they are closer than 0.00001.
glm::vec3 DirectionTowards(const glm::vec3& from, const glm::vec3& to);

/// Turns `body` a `fraction` (clamped to 0..1) of the way to looking along `direction` with world
/// up, keeping only the turn about the vertical axis. Does nothing for a zero direction.
void TurnBodyTowards(eng::Transform& body, const glm::vec3& direction, float fraction);

}  // namespace race
