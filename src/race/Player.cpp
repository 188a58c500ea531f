#include "race/Player.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "race/AiCollisionCheck.h"
#include "race/FallBack.h"
#include "race/GameManager.h"
#include "race/GroundCheck.h"
#include "race/HelpHandler.h"
#include "race/Level.h"
#include "race/LogText.h"
#include "race/RouteHandler.h"
#include "race/RunnerAnim.h"
#include "race/Steering.h"

namespace race {

void Player::SetAnimBool(const char* name, bool value) {
  AnimSetBool(_animator.Get(), name, value);
}

bool Player::GetAnimBool(const char* name) const { return AnimGetBool(_animator.Get(), name); }

void Player::SetAnimTrigger(const char* name) { AnimSetTrigger(_animator.Get(), name); }

void Player::OnStart() {
  if (_rBody) _animator = FindAnimator(_rBody->gameObject());
  if (auto* level = BaseGame::GameManager::currentLevel.Get(); level && level->_route) {
    _rHandler = level->_route;
  }
  SetAnimBool("idle", true);
  if (_rHandler) currentPathObject = _rHandler->Waypoint(currentPoint);
  CalcDirection();
  jumpForce = static_cast<float>(orgJumpForce);
  orgSpeed = speed;
  startSpeed_ = speed;
  startPosition_ = transform().position();
  eng::Transform* pointer = nullptr;
  if (_rBody) {
    if (auto* ai = _rBody->GetComponent<AiCollisionCheck>()) {
      pointer = ai->pointer.Get();
    } else if (auto* ground = _rBody->GetComponent<GroundCheck>()) {
      pointer = ground->pointer.Get();
    }
  }
  if (pointer) {
    if (eng::Transform* bg = pointer->Find("pointer (1)")) {
      rankBg = bg->gameObject().GetComponent<eng::SpriteRenderer>();
    }
  }
  if (!isAi && _ragDolBody) _ragDolBody->SetActive(false);
}

void Player::CalcDirection() {
  _direction = currentPathObject
                   ? DirectionTowards(transform().position(), currentPathObject->position())
                   : glm::vec3(0.0f);
}

void Player::OnFixedStep() {
  if (BaseGame::GameManager::isPause || !playerActive || !_rHandler) return;
  const float t = eng::Time::deltaTime();
  if (BodyFellThrough()) {
    Fell();
    return;
  }
  if (SomeThingInFront()) {
    if (!isAi && _rBody) {
      const glm::vec3 fwd = _rBody->transform().forward();
      if (dist < 0.3f) {
        eng::Log::Info("forrw {}", VecText(fwd));
        transform().Translate(-fwd * 0.3f);
      }
      if (auto* gm = BaseGame::GameManager::Instance.Get()) gm->HelpDisplayValidation();
    }
    SetAnimBool("idle", true);
    return;
  }
  SetAnimBool("idle", false);
  transform().Translate(_direction * speed * t);
  KeepBodyOverRoot();
  if (!isClimbing) TurnBody(t);
  if (currentPathObject &&
      glm::distance(transform().position(), currentPathObject->position()) < 0.25f) {
    ReachWaypoint();
    if (!playerActive) return;
  }
  ShapeGravity(t);
}

// The body rises and falls by itself but travels with its root: pushed aside or back by a
// contact it would trail behind and miss the ladder volumes its root passes (and then stand at
// the ladder's foot while the root climbs away).
void Player::KeepBodyOverRoot() {
  if (!_rBody) return;
  eng::Transform& body = _rBody->transform();
  const glm::vec3 local = body.localPosition();
  if (std::abs(local.x) + std::abs(local.z) > 0.02f) body.SetLocalPosition({0, local.y, 0});
}

void Player::TurnBody(float t) {
  if (!_rBody) return;
  glm::vec3 flat(_direction.x, 0.0f, _direction.z);
  if (glm::length(flat) < 0.00001f) return;  // a straight climb has no heading to turn to
  TurnBodyTowards(_rBody->transform(), _direction, t * speed * 5.0f);
}

void Player::ReachWaypoint() {
  const int count = _rHandler->Count();
  if (currentPoint + 1 == count) {
    eng::Log::Info(" path ended  currentPoint {} length {}", currentPoint, count);
    speed = 0;
    SetAnimBool("idle", true);
    auto* gm = BaseGame::GameManager::Instance.Get();
    if (gm) gm->SetToPodium(transform());
    if (!isAi && gm && BaseGame::GameManager::gameActive) {
      if (rank < 2) {
        gm->LevelComplete();
      } else {
        gm->LevelFail();
      }
      playerActive = false;
      gm->EndCameraAnimation();
    } else {
      playerActive = false;
    }
    return;
  }
  ++currentPoint;
  currentPathObject = _rHandler->Waypoint(currentPoint);
  CalcDirection();
}

void Player::ShapeGravity(float t) {
  if (!_rBody) return;
  glm::vec3 v = _rBody->velocity();
  const float g = eng::Physics::gravity().y;
  if (v.y < 0) {
    v.y += g * (fallMultiplayer - 1.0f) * t;
  } else if (v.y > 0) {
    v.y += g * (lowJumpMultiplayer - 1.0f) * t;
  } else {
    return;
  }
  _rBody->SetVelocity(v);
}

bool Player::SomeThingInFront() {
  if (!_rBody) return false;
  const eng::Transform& body = _rBody->transform();
  eng::RaycastHit hit;
  if (isAi) {
    const int mask =
        _stepLayerMask | _obstacleLayerMask | _dangerLayerMask | _obstacleOnlyLayerMask;
    if (!eng::Physics::Raycast(body.position(), body.forward(), 0.6f, mask)) return false;
    JumpCalculationsForAI();
    return true;
  }
  if (!eng::Physics::Raycast(body.position(), body.forward(), 0.6f, hit, _stepLayerMask)) {
    return false;
  }
  dist = hit.distance;
  const std::string& name = hit.gameObject ? hit.gameObject->Name() : std::string();
  auto* help = HelpHandler::Instance.Get();
  if (name.find("HelpObj") != std::string::npos) {
    eng::Log::Info("double jump help");
    // The lesson freezes the game until a tap jumps. Met in the air after a careless jump, no
    // tap could answer it (the double jump is not taught yet), so it waits until the runner
    // stands in front of the block again.
    if (help && TapNow().jump == TapJump::Single) help->DoubleJumpHelp();
  } else if (name.find("Help2Obj") != std::string::npos) {
    eng::Log::Info("double jump.. second tap help");
    if (help) help->doubleJumpCollider = hit.gameObject;
    // The lesson's tap is the double jump: a jump still waiting to be counted would make it
    // the third, which no tap answers, and the lesson would hold the game for good.
    jumps = 1;
    uncountedJumps = 0;
    CancelInvoke(&Player::JumpsCount);
    if (help) help->DoubleJumpHelp2();
  }
  return true;
}

void Player::ResetState() { orgJumpForce = 6; }

bool Player::BodyFellThrough() const {
  const Level* level = BaseGame::GameManager::currentLevel.Get();
  if (!level || !_rBody || !_rBody->gameObject().activeSelf()) return false;
  return _rBody->transform().position().y < static_cast<float>(level->failTriggerDepth) - 1.5f;
}

// As a touch of the fail trigger: a body below it has gone through it unnoticed.
void Player::Fell() {
  eng::Log::Info(" when fall {}", playerActive ? "True" : "False");
  ResetPlayerAtSafePlace();
  playerActive = false;
}

void Player::LeaveLadder() {
  if (isClimbing) orgSpeed = startSpeed_;  // the climb's slow pace ends with the climb
  isClimbing = false;
  SetAnimBool("climbing", false);
  SetAnimBool("hanging", false);
  if (_rBody) _rBody->SetIsKinematic(false);
  if (_animator) _animator->transform().SetLocalPosition({0, -1, 0});
}

void Player::PlaceOnRoute() {
  if (!_rHandler) return;
  const FallBackSpot spot = FindFallBackSpot(*_rHandler, currentPoint, startPosition_);
  SetAnimBool("idle", true);
  LeaveLadder();
  currentPoint = spot.currentPoint;
  currentPathObject = _rHandler->Waypoint(currentPoint);
  transform().SetPosition(spot.position);
  CalcDirection();
  takingOff = false;
  if (!_rBody) return;
  _rBody->transform().SetLocalPosition({0, 1.5f, 0});
  _rBody->SetVelocity(glm::vec3(0.0f));
  TurnBodyTowards(_rBody->transform(), _direction, 1.0f);
}

}  // namespace race
