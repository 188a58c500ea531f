/*
 * Walks back along the route's waypoints until one passes the standing test, and otherwise keeps
 * the start position. The height of the piece ahead decides whether the walk begins one or two
 * places back.
 */
#include "race/FallBack.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "race/Layers.h"
#include "race/RouteHandler.h"

namespace race {

bool CanStandAt(const glm::vec3& spot) {
  eng::RaycastHit hit;
  // The ray runs from 0.5 above the spot to 1 below it, so a spot slightly sunk into its ground
  // still passes.
  if (!eng::Physics::Raycast(spot + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 1.5f, hit,
                             eng::Physics::kDefaultRaycastLayers,
                             eng::QueryTriggerInteraction::Ignore)) {
    return false;
  }
  if (!hit.gameObject || hit.gameObject->layer() == kDangerLayer ||
      hit.gameObject->Name().find("Body") != std::string::npos) {
    return false;
  }
  // This query includes triggers, which the ray above ignores; the sphere spans from the spot to
  // 1.2 above it.
  for (eng::Collider* c :
       eng::Physics::OverlapSphere(spot + glm::vec3(0, 0.6f, 0), 0.6f, eng::Physics::kAllLayers,
                                   eng::QueryTriggerInteraction::Collide)) {
    if (c && c->gameObject().Name() == "ladderTrigger") return false;
  }
  return true;
}

namespace {

// A double jump lifts a runner about two units; a piece higher than this over the waypoint
// before it is reached some other way (a spring, a run-up on the platform before).
constexpr float kJumpableRise = 1.5f;

bool ReachableByJumping(const RouteHandler& route, int heading) {
  if (heading <= 0 || heading >= route.Count()) return true;
  const eng::Transform* from = route.Waypoint(heading - 1);
  const eng::Transform* piece = route.pathObjects[heading].Get();
  // A missing waypoint or piece counts as reachable, so the search then steps back only one place.
  return !from || !piece || piece->position().y - from->position().y <= kJumpableRise;
}

}  // namespace

FallBackSpot FindFallBackSpot(const RouteHandler& route, int heading, const glm::vec3& start) {
  FallBackSpot spot;
  spot.position = start;
  // Heading 5 starts at 4, or at 3 when piece 5 is too high; heading 0 gives -1, which skips the
  // loop and keeps the start.
  const int first = std::min(heading, route.Count()) - (ReachableByJumping(route, heading) ? 1 : 2);
  for (int i = first; i >= 0; --i) {
    const eng::Transform* waypoint = route.Waypoint(i);
    if (!waypoint || !CanStandAt(waypoint->position())) continue;
    spot.placeIndex = i;
    spot.position = waypoint->position();
    break;
  }
  spot.currentPoint = spot.placeIndex + 1;
  return spot;
}

}  // namespace race
