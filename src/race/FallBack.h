#pragma once
// Where a runner that fell or was knocked out goes back on the route: the last waypoint it had
// reached, from which a tap (which also jumps) takes it on again, or the one before when the
// piece ahead stands too high for a jump (whatever launched it there lies before that waypoint).
// It never carries a runner forward, so a fall always costs time.

#include <glm/glm.hpp>

namespace race {

class RouteHandler;

struct FallBackSpot {
  int placeIndex = -1;   // path object whose waypoint it stands on; -1: its start position
  int currentPoint = 0;  // the waypoint it heads for next (the one after the spot)
  glm::vec3 position{0.0f};
};

/// The spot for a runner heading for path object `heading`: the waypoint before it (the one
/// before that when that piece is out of a jump's reach), further back while a waypoint has no
/// ground under it or lies at a ladder's foot (a runner put there would climb from a stand); the
/// runner's `start` before the first waypoint.
FallBackSpot FindFallBackSpot(const RouteHandler& route, int heading, const glm::vec3& start);

/// Whether a runner can be put on `spot`: solid ground (not a runner, not a danger) shortly
/// below it, and no ladder entry volume around it.
bool CanStandAt(const glm::vec3& spot);

}  // namespace race
