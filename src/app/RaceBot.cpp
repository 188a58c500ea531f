#include "app/RaceBot.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform.h"
#include "race/GameManager.h"
#include "race/Layers.h"
#include "race/Player.h"

namespace app {
namespace {

constexpr int kSolid = race::MaskOf(race::kStepLayer) | race::MaskOf(race::kDangerLayer);

bool Hits(const glm::vec3& from, const glm::vec3& dir, float length, int mask) {
  eng::RaycastHit hit;
  return eng::Physics::Raycast(from, dir, length, hit, mask);
}

// Whether there is path under the point `ahead` units in front of the body.
bool GroundAhead(const eng::Transform& body, float ahead, float depth) {
  const glm::vec3 from = body.position() + body.forward() * ahead + glm::vec3(0, 0.3f, 0);
  return Hits(from, {0, -1, 0}, depth, race::MaskOf(race::kStepLayer));
}

}  // namespace

bool RaceBot::WantsTap() {
  using BaseGame::GameManager;
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !GameManager::gameActive || GameManager::isPause || !gm->_player) return false;
  race::Player& p = *gm->_player;
  if (!p.playerActive) return p.GetAnimBool("idle");  // stands after a reset: get going
  if (!p._rBody || !p._rBody->gameObject().activeInHierarchy() || p.isClimbing) return false;
  const eng::Transform& body = p._rBody->transform();
  const float vy = p._rBody->velocity().y;
  const bool wallAhead = Hits(body.position(), body.forward(), 0.85f, kSolid);
  if (p.isGrounded && p.jumps == 0) return wallAhead || !GroundAhead(body, 0.55f, 1.2f);
  // In the air after one jump: jump again near the top if it would not make it.
  if (p.jumps == 1 && vy < 1.0f) {
    const bool stillBlocked = Hits(body.position(), body.forward(), 1.0f, kSolid);
    return stillBlocked || !GroundAhead(body, 1.2f, 4.0f);
  }
  return false;
}

void RaceBot::BeforeFrame() {
  if (cooldownFrames_ > 0) {
    --cooldownFrames_;
    return;
  }
  if (!WantsTap()) return;
  const float w = static_cast<float>(eng::Platform::ScreenWidth());
  const float h = static_cast<float>(eng::Platform::ScreenHeight());
  eng::Input::QueueTap({w * 0.5f, h * 0.55f});
  ++taps_;
  cooldownFrames_ = 8;
}

}  // namespace app
