/*
 * Decides on each physics step whether the user's runner is on the ground, and sets its speed and
 * jump count from that. The badge is updated first, even during a pause, and then the probe runs
 * for an active runner.
 */
#include "race/GroundCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "race/GameManager.h"
#include "race/Player.h"

namespace race {

void UpkeepBadge(eng::Transform* pointer) {
  if (!pointer) return;
  if (eng::Camera* cam = eng::Camera::main()) pointer->SetRotation(cam->transform().rotation());
  const bool show = !BaseGame::GameManager::isPause && BaseGame::GameManager::gameActive;
  if (pointer->gameObject().activeSelf() != show) pointer->gameObject().SetActive(show);
}

void GroundCheck::OnFixedStep() {
  UpkeepBadge(pointer.Get());
  if (BaseGame::GameManager::isPause) return;
  Probe();
}

void GroundCheck::Probe() {
  Player* p = _player.Get();
  if (!p || !p->playerActive) return;
  // Take-off lasts until the body stops rising; until then a hit cannot re-arm the jumps.
  if (p->takingOff && (!p->_rBody || p->_rBody->velocity().y <= 0)) p->takingOff = false;
  const eng::RaycastHit* hit =
      p->downProbe.Hit(0.5f, eng::Physics::kDefaultRaycastLayers, transform().position());
  if (!hit) {
    p->isGrounded = false;
    // Airborne runners are half a unit faster: 5 becomes 5.5.
    p->speed = p->orgSpeed + 0.5f;
    return;
  }
  const std::string& name = hit->gameObject ? hit->gameObject->Name() : std::string();
  // These hits count neither as ground nor as air, so the last state stays.
  if (name.find("FailTrigger") != std::string::npos || name.find("Body") != std::string::npos) {
    return;
  }
  if (p->takingOff) {
    p->isGrounded = false;  // it has left the ground; the probe only still reaches it
    return;
  }
  p->isGrounded = true;
  p->jumps = 0;
  p->speed = p->orgSpeed;
}

void GroundCheck::placeAtSafePlace() {
  if (!_player) return;
  _player->isGrounded = true;
  eng::Log::Info("placeAtSafePlace currPoint {}", _player->currentPoint);
}

}  // namespace race
