/*
 * Finds waypoints and platform pieces by route index and drives the route reveal. OnStart
 * collapses the pieces from index 2 on, then each OnUpdate works on the two pieces ahead of the
 * followed runner's currentPoint.
 */
#include "race/RouteHandler.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "race/GameManager.h"
#include "race/Layers.h"
#include "race/Level.h"
#include "race/Player.h"

namespace race {

eng::Transform* RouteHandler::Waypoint(int i) const {
  if (i < 0 || i >= Count() || !pathObjects[i] || pathObjects[i]->childCount() < 1) return nullptr;
  return &pathObjects[i]->GetChild(0);
}

eng::Transform* RouteHandler::Piece(int i) const {
  if (i < 0 || i >= Count() || !pathObjects[i] || pathObjects[i]->childCount() < 2) return nullptr;
  return &pathObjects[i]->GetChild(1);
}

void RouteHandler::OnStart() {
  // Set before the early return, so it holds for levels without the path animation too.
  eng::Physics::IgnoreLayerCollision(kRunnerLayer, kRunnerLayer, true);
  if (auto* gm = BaseGame::GameManager::Instance.Get()) _player = gm->_player;
  const Level* level = BaseGame::GameManager::currentLevel.Get();
  if (!level) level = GetComponentInParent<Level>();
  pathAnimationEnabled = level && level->pathAnimationType;
  if (!pathAnimationEnabled) return;
  // Pieces 0 and 1 keep their scale, because a runner at point 0 starts the growth at piece 2.
  for (int i = 2; i < Count(); ++i) {
    if (eng::Transform* piece = Piece(i)) piece->SetLocalScale(CollapsedScale(pathType, orgScale));
  }
}

void RouteHandler::OnUpdate() {
  if (!pathAnimationEnabled || !_player) return;
  const int c = _player->currentPoint;
  if (c + 2 >= Count()) return;
  // Finishes a piece whose growth was cut short when the runner moved on.
  if (eng::Transform* next = Piece(c + 1)) next->SetLocalScale(eng::Vec3(kRevealSnapScale));
  if (eng::Transform* grow = Piece(c + 2)) {
    const float d = speed * eng::Time::deltaTime();
    grow->SetLocalScale(GrowScale(pathType, grow->localScale(), d, orgScale));
  }
}

}  // namespace race
