#pragma once
// TestPlayer: a stripped-down runner for trying out routes: it walks along its own right-hand
// axis while its body turns towards the next waypoint, hops 7 units per second straight up on a
// tap, and completes the level at the route's end (unless it is a computer runner).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {
class Rigidbody;
}

namespace race {

class RouteHandler;

class TestPlayer : public eng::ComponentT<TestPlayer> {
 public:
  static constexpr float kReachDistance = 0.2f;
  static constexpr float kHopSpeed = 7.0f;

  eng::Ref<RouteHandler> _rHandler;
  int currentPoint = 0;
  eng::Ref<eng::Transform> currentPathObject;
  glm::vec3 _direction{0.0f};
  bool isAi = false;
  eng::Ref<eng::Rigidbody> _rigidBody;
  float speed = 1;

  void OnStart() override;
  void OnFixedStep() override;
  /// The unit vector to the waypoint (zero when closer than 0.00001).
  void CalcDirection();
  /// Whether it has reached the end of its route.
  bool finished() const { return finished_; }

 private:
  void TurnBody(float t);
  void ReachWaypoint();
  bool finished_ = false;
};

}  // namespace race
