// Player: taps, jumps, the computer runners' jump decision and the reset sequence.

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "race/Effects.h"
#include "race/GameManager.h"
#include "race/GroundCheck.h"
#include "race/HelpHandler.h"
#include "race/JumpRules.h"
#include "race/Player.h"
#include "race/PlayerCollisionCheck.h"
#include "race/RaceAudio.h"
#include "race/RunnerAnim.h"

namespace race {

void Player::SetVerticalVelocity(float vy) {
  if (!_rBody) return;
  glm::vec3 v = _rBody->velocity();
  v.y = vy;
  _rBody->SetVelocity(v);
}

TapOutcome Player::TapNow() const {
  const HelpHandler* help = HelpHandler::Instance.Get();
  TapState s;
  s.isClimbing = isClimbing;
  s.beingReset = beingReset_;
  s.playerActive = playerActive;
  s.idle = GetAnimBool("idle");
  s.isGrounded = isGrounded;
  s.jumps = jumps + uncountedJumps;
  s.doubleJumpHelp = help && help->doubleJumpHelp;
  s.hasDoubleJumpCollider = help && help->doubleJumpCollider;
  return DecideTap(s);
}

void Player::PlayerJumpCalculations() {
  HelpHandler* help = HelpHandler::Instance.Get();
  const TapOutcome o = TapNow();
  if (o.restart) playerActive = true;
  if (o.jump == TapJump::Single) {
    if (eng::Time::timeScale() == 0) eng::Time::SetTimeScale(1);
    SetAnimTrigger("jump");
    PlaySource3Clip(1);
    PlayerJump();
  } else if (o.jump == TapJump::Double) {
    if (eng::Time::timeScale() == 0) {
      eng::Time::SetTimeScale(1);
      if (help && help->doubleJumpCollider) help->doubleJumpCollider->SetActive(false);
    }
    eng::Log::Info("double jumps {}", jumps + uncountedJumps);
    const int k = eng::Random::Range(1, 4);
    eng::Log::Error("jumpindex {}", k);
    AnimSetInteger(_animator.Get(), "DoubleJumpIndex", k);
    AnimSetTrigger(_animator.Get(), "doubleJump");
    AnimResetTrigger(_animator.Get(), "jump");
    PlaySource2Clip(1);
    PlayerJump();
  }
}

void Player::PlayerJump() {
  SetVerticalVelocity(jumpForce);
  eng::Log::Info("PlayerJump");
  ++uncountedJumps;
  takingOff = true;
  Invoke(&Player::JumpsCount, 0.05f);
  if (!isAi) {
    if (auto* gm = BaseGame::GameManager::Instance.Get()) gm->HelpFinish();
  }
}

void Player::JumpsCount() {
  if (uncountedJumps > 0) --uncountedJumps;
  ++jumps;
  eng::Log::Info("increase jumps {}", jumps);
}

void Player::Jump() {
  SetVerticalVelocity(jumpForce);
  SetAnimTrigger("jump");
}

void Player::SecondJump() {
  SetVerticalVelocity(jumpForce);
  AnimSetInteger(_animator.Get(), "DoubleJumpIndex", eng::Random::Range(1, 5));
  AnimSetTrigger(_animator.Get(), "doubleJump");
}

void Player::JumpCalculationsForAI() {
  if (eng::Random::Range(0, 100) < 76) {
    SetAnimBool("idle", true);
    return;
  }
  if (isAi && !inAir) {
    inAir = true;
    Invoke(&Player::notInAir, 0.2f);
    Jump();
  }
}

void Player::notInAir() { inAir = false; }

bool Player::IsPlayerJumping() const {
  return AnimIsInState(_animator.Get(), "jumpUp") || AnimIsInState(_animator.Get(), "DoubleJump");
}

bool Player::IsPlayerRunning() const { return AnimIsInState(_animator.Get(), "idle"); }

void Player::DoublejumpHelp() { eng::Time::SetTimeScale(0); }

void Player::ResetPlayerAtSafePlace() {
  // One reset per fall: a second sequence would put the runner back a second time, later, after
  // the player had set it going again.
  if (beingReset_) return;
  beingReset_ = true;
  StartRoutine("ResetPlayerAtSafePlace", ResetRoutine());
}

eng::Routine Player::ResetRoutine() {
  eng::Log::Info("ResetPlayerAtSafePlace");
  co_await eng::WaitSeconds(1);
  // Not under the pause page: the runner is put back once the race goes on.
  co_await eng::WaitUntil(
      [] { return !BaseGame::GameManager::isPause || !BaseGame::GameManager::gameActive; });
  beingReset_ = false;
  SetAnimBool("danger", false);
  if (_ragDolBody) _ragDolBody->SetActive(false);
  if (!_rBody) co_return;
  eng::GameObject& body = _rBody->gameObject();
  body.SetActive(true);
  if (auto* ground = body.GetComponent<GroundCheck>()) ground->placeAtSafePlace();
  if (auto* collision = body.GetComponent<PlayerCollisionCheck>()) {
    collision->PlaceAtSafePoint();
  } else if (isAi) {
    PlaceOnRoute();  // a computer runner is put back too, so a fall costs it time as well
  }
  if (auto* gm = BaseGame::GameManager::Instance.Get()) {
    SpawnEffect(gm->spawnEffect.Get(), body.transform().position() + glm::vec3(0, 0.3f, 0), 2.0f);
  }
  PlaySource2Clip(2);
  if (isAi) {
    // Nobody taps for it: it sets off by itself, with the jump a player's restart tap makes.
    co_await eng::WaitSeconds(kAiRestartDelay);
    playerActive = true;
    Jump();
    co_await eng::WaitSeconds(2 - kAiRestartDelay);
    co_return;
  }
  co_await eng::WaitSeconds(2);
}

}  // namespace race
