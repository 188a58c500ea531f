#pragma once
// RouteHandler: the ordered path objects of a level (child 0 the waypoint, child 1 the platform
// piece) and the route reveal that grows each piece just ahead of the leading runner.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "race/PathAnimType.h"

namespace race {

class Player;

class RouteHandler : public eng::ComponentT<RouteHandler> {
 public:
  std::vector<eng::Ref<eng::Transform>> pathObjects;
  eng::Ref<Player> _player;  // the runner whose progress drives the reveal
  bool pathAnimationEnabled = false;
  pathAnimType pathType = pathAnimType::type1;
  float orgScale = 0.79f;
  float speed = 3.5f;

  /// Route start: runners stop colliding, the reveal follows the user, pieces collapse.
  void OnStart() override;
  /// One reveal step.
  void OnUpdate() override;

  int Count() const { return static_cast<int>(pathObjects.size()); }
  /// The waypoint (child 0) of path object i, or null.
  eng::Transform* Waypoint(int i) const;
  /// The platform piece (child 1) of path object i, or null.
  eng::Transform* Piece(int i) const;
};

}  // namespace race
