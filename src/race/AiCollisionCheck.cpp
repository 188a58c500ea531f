/*
 * Turns the contacts of a computer runner's body into changes on its Player: springs make it jump,
 * fail triggers start a reset, and rope and ladder triggers switch animation flags, speed and
 * climbing state. Objects are told apart only by tag or name. The contact handlers return early
 * without a _player, which is what lets Fall use it unchecked.
 */
#include "race/AiCollisionCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "race/GroundCheck.h"
#include "race/Player.h"
#include "race/PlayerCollisionCheck.h"

namespace race {

void AiCollisionCheck::OnCollisionEnter(const eng::Collision& collision) {
  if (!_player || !collision.gameObject) return;
  if (collision.gameObject->CompareTag("spring")) {
    _player->jumpForce = 14;
    _player->Jump();
  } else if (Contains(collision.gameObject->Name(), "FailTrigger")) {
    Fall();
  }
}

void AiCollisionCheck::OnCollisionExit(const eng::Collision&) {
  // Runs on leaving any object, not only a spring, so the raised force of 14 lasts until the next
  // contact ends.
  if (_player) _player->jumpForce = static_cast<float>(Player::orgJumpForce);
}

void AiCollisionCheck::OnTriggerEnter(eng::Collider& other) {
  Player* p = _player.Get();
  if (!p) return;
  const std::string& name = other.gameObject().Name();
  eng::Transform* anim = p->_animator ? &p->_animator->transform() : nullptr;
  auto* body = p->_rBody.Get();
  if (Contains(name, "FailTrigger")) Fall();
  // The exact match keeps "ropeTriggerExit", which contains this name, out of the entry branch.
  if (name == "ropeTrigger") {
    eng::Log::Info("rope trigger..");
    p->SetAnimBool("hanging", true);
    p->SetAnimBool("idle", true);
    if (anim) anim->SetLocalPosition({0, 0, 0});
  }
  if (Contains(name, "ropeTriggerExit")) {
    eng::Log::Info("rope trigger..Exit ");
    p->SetAnimBool("hanging", false);
    if (anim) anim->SetLocalPosition({0, -1, 0});
  }
  if (name == "ladderTrigger") {
    eng::Log::Info("ladder trigger..");
    p->SetAnimBool("climbing", true);
    if (body) body->SetIsKinematic(true);
    if (anim) anim->SetLocalPosition({0, -1, -0.5f});
    orgAiSpeed = p->orgSpeed;
    p->orgSpeed = 1;
    p->isClimbing = true;
  }
  if (name == "ladderTriggerExit") {
    eng::Log::Info("ladder trigger exit..");
    p->SetAnimBool("climbing", false);
    if (body) body->SetIsKinematic(false);
    p->orgSpeed = 1.5f;
  }
  // Climbing ends in two stages: the first exit trigger hands back physics and the animation,
  // while isClimbing stays set until this one.
  if (name == "ladderTriggerExit2") {
    eng::Log::Info("ladder trigger exit2..");
    p->isClimbing = false;
  }
}

// It stands while it waits to be put back, instead of running on along the route unseen.
void AiCollisionCheck::Fall() {
  if (!_player->playerActive) return;  // already falling: one reset per fall
  _player->ResetPlayerAtSafePlace();
  _player->playerActive = false;
}

void AiCollisionCheck::OnUpdate() { UpkeepBadge(pointer.Get()); }

}  // namespace race
