#include "race/TestPlayer.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "race/GameManager.h"
#include "race/RouteHandler.h"
#include "race/RunnerAnim.h"

namespace race {

void TestPlayer::OnStart() {
  if (_rHandler) currentPathObject = _rHandler->Waypoint(currentPoint);
  CalcDirection();
}

void TestPlayer::CalcDirection() {
  if (!currentPathObject) {
    _direction = glm::vec3(0.0f);
    return;
  }
  const glm::vec3 d = currentPathObject->position() - transform().position();
  const float len = glm::length(d);
  _direction = len > 0.00001f ? d / len : glm::vec3(0.0f);
}

void TestPlayer::OnFixedStep() {
  // Standing at the end: the level was completed once, and that is that.
  if (finished_) return;
  const float t = eng::Time::deltaTime();
  transform().Translate(transform().right() * speed * t);
  TurnBody(t);
  if (_rigidBody && eng::Input::GetMouseButtonDown(0)) {
    _rigidBody->SetVelocity({0, kHopSpeed, 0});
  }
  if (currentPathObject &&
      glm::distance(transform().position(), currentPathObject->position()) < kReachDistance) {
    ReachWaypoint();
  }
}

void TestPlayer::TurnBody(float t) {
  if (!_rigidBody || glm::length(_direction) < 0.00001f) return;
  eng::Transform& body = _rigidBody->transform();
  const eng::Quat target = eng::LookRotation(_direction, glm::vec3(0, 1, 0));
  eng::Quat q = glm::slerp(body.rotation(), target, glm::clamp(t * speed * 5.0f, 0.0f, 1.0f));
  q.x = 0;
  q.z = 0;
  if (q.w * q.w + q.y * q.y > 1e-12f) body.SetRotation(glm::normalize(q));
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
  if (isAi) return;
  if (auto* gm = BaseGame::GameManager::Instance.Get()) gm->LevelComplete();
  AnimSetBool(animator, "win", true);
}

}  // namespace race
