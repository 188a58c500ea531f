/*
 * Walks a runner along its route in fixed steps. OnStart picks the first waypoint, and each step
 * moves, turns, handles a tap and checks the distance to the waypoint. ReachWaypoint then either
 * moves to the next waypoint or sets finished_, which ends all later steps.
 */
#include "race/TestPlayer.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "race/GameManager.h"
#include "race/RouteHandler.h"
#include "race/RunnerAnim.h"
#include "race/Steering.h"

namespace race {

void TestPlayer::OnStart() {
  if (_rHandler) currentPathObject = _rHandler->Waypoint(currentPoint);
  CalcDirection();
}

void TestPlayer::CalcDirection() {
  // Computed only at the start and on each new waypoint, so the direction stays fixed in between.
  _direction = currentPathObject
                   ? DirectionTowards(transform().position(), currentPathObject->position())
                   : glm::vec3(0.0f);
}

void TestPlayer::OnFixedStep() {
  // Standing at the end: the level was completed once, and that is that.
  if (finished_) return;
  const float t = eng::Time::deltaTime();
  transform().Translate(transform().right() * speed * t);
  TurnBody(t);
  if (_rigidBody && eng::Input::GetMouseButtonDown(0)) {
    // Replaces the whole velocity, so sideways motion and any fall are dropped too.
    _rigidBody->SetVelocity({0, kHopSpeed, 0});
  }
  if (currentPathObject &&
      glm::distance(transform().position(), currentPathObject->position()) < kReachDistance) {
    ReachWaypoint();
  }
}

void TestPlayer::TurnBody(float t) {
  if (!_rigidBody) return;
  // The fraction grows with speed: a 0.02 s step at speed 1 turns a tenth of the way.
  TurnBodyTowards(_rigidBody->transform(), _direction, t * speed * 5.0f);
}

void TestPlayer::ReachWaypoint() {
  if (_rHandler && currentPoint + 1 < _rHandler->Count()) {
    ++currentPoint;
    currentPathObject = _rHandler->Waypoint(currentPoint);
    CalcDirection();
    if (_rigidBody) _rigidBody->SetVelocity(glm::vec3(0.0f));
    return;
  }
  finished_ = true;
  speed = 0;
  eng::Component* animator = FindAnimator(gameObject());
  AnimSetBool(animator, "idle", true);
  // A computer runner stops in idle here without completing the level.
  if (isAi) return;
  if (auto* gm = BaseGame::GameManager::Instance.Get()) gm->LevelComplete();
  AnimSetBool(animator, "win", true);
}

}  // namespace race
