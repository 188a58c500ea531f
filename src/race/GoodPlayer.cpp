#include "race/GoodPlayer.h"

#include <cmath>
#include <utility>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform.h"
#include "engine/time/Time.h"
#include "race/GameManager.h"
#include "race/Layers.h"
#include "race/Level.h"
#include "race/Player.h"

namespace race {
namespace {

glm::vec3 Heading(const Player& user) {
  glm::vec3 d(user._direction.x, 0, user._direction.z);
  if (glm::length(d) < 1e-4f && user._rBody) d = user._rBody->transform().forward();
  d.y = 0;
  return glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec3(0, 0, 1);
}

// The frame the forecast steps by (the validator's fixed frame).
constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

const char* GoodPlayer::ReasonName(Reason r) {
  switch (r) {
    case Reason::None:
      return "none";
    case Reason::Restart:
      return "restart";
    case Reason::Panel:
      return "panel";
    case Reason::Blocked:
      return "blocked";
    case Reason::Gap:
      return "gap";
    case Reason::AirGap:
      return "air gap";
    case Reason::Danger:
      return "danger";
  }
  return "none";
}

bool GoodPlayer::PathBelow(const Player& user, float ahead, float depth) const {
  const glm::vec3 from = user._rBody->transform().position() + Heading(user) * ahead;
  return eng::Physics::Raycast(from, {0, -1, 0}, depth, MaskOf(kStepLayer),
                               eng::QueryTriggerInteraction::Ignore);
}

bool GoodPlayer::StepAhead(const Player& user) const {
  eng::RaycastHit hit;
  return eng::Physics::Raycast(user._rBody->transform().position(),
                               user._rBody->transform().forward(), 0.6f, hit, MaskOf(kStepLayer));
}

bool GoodPlayer::DangerAhead(const Player& user) const {
  // from the feet up (the root runs straight between waypoints, below a piece that rises)
  const glm::vec3 base = user._rBody->transform().position() - glm::vec3(0, 0.25f, 0);
  const glm::vec3 dir = Heading(user);
  // how far ahead a jump must start to clear a low danger: about a third of a jump's flight
  const float reach = 0.25f + user.speed * 0.22f;
  for (float h = 0.1f; h < 0.95f; h += 0.1f) {  // closer than a laser beam is thick
    // lasers and danger zones are trigger volumes: the ray must see them too
    if (eng::Physics::Raycast(base + glm::vec3(0, h, 0), dir, reach, MaskOf(kDangerLayer),
                              eng::QueryTriggerInteraction::Collide)) {
      return true;
    }
  }
  return false;
}

DangerForecast::Path GoodPlayer::Course(const Player& user, float seconds, float jumpSpeed) const {
  const glm::vec3 heading = Heading(user);
  glm::vec3 feet = user._rBody->transform().position() - glm::vec3(0, 0.25f, 0);
  const float g = eng::Physics::gravity().y;
  float vy = jumpSpeed > 0 ? jumpSpeed : (user.isGrounded ? 0.0f : user._rBody->velocity().y);
  bool flying = jumpSpeed > 0 || !user.isGrounded;
  // It comes down at the height it took off from: what waits in a gap below (lava, the fall) is
  // for the gap rules, not a danger in its way.
  const float ground = user.isGrounded ? feet.y : groundY_;
  const float run = user.orgSpeed > 0 ? user.orgSpeed : user.speed;
  DangerForecast::Path path;
  for (float t = kFrame; t <= seconds; t += kFrame) {
    feet += heading * (flying ? run + 0.5f : run) * kFrame;
    if (flying) {
      // the runner's own gravity shaping: heavier falling than rising
      vy += g * (vy > 0 ? user.lowJumpMultiplayer : user.fallMultiplayer) * kFrame;
      feet.y += vy * kFrame;
      if (feet.y <= ground && vy < 0) {
        feet.y = ground;
        flying = false;
      }
    }
    path.push_back(feet);
  }
  return path;
}

bool GoodPlayer::MovingDangerOnCourse(const Player& user, float seconds, float jumpSpeed) const {
  return forecast_.FirstHit(Course(user, seconds, jumpSpeed), kFrame) >= 0;
}

GoodPlayer::Reason GoodPlayer::MovingDanger(const Player& user) const {
  const float jump = static_cast<float>(Player::orgJumpForce);
  if (user.isGrounded && user.jumps == 0) {
    // Something moving will cross the runner's way: jump now if that clears it, or once it is
    // too close to wait for a better moment.
    const int hit = forecast_.FirstHit(Course(user, 0.5f, 0), kFrame);
    if (hit < 0) return Reason::None;
    if (hit * kFrame < 0.2f || !MovingDangerOnCourse(user, 0.8f, jump)) return Reason::Danger;
    return Reason::None;
  }
  if (user.jumps == 1) {
    // The flight meets a danger (a beam it took off too late for, a sweeper coming round): a
    // second jump, unless that meets one sooner.
    const int fall = forecast_.FirstHit(Course(user, 0.45f, 0), kFrame, true);
    if (fall < 0) return Reason::None;
    const int up = forecast_.FirstHit(Course(user, 1.0f, jump), kFrame, true);
    if (up < 0 || up > fall) return Reason::Danger;
  }
  return Reason::None;
}

GoodPlayer::Reason GoodPlayer::Decide(const Player& user, double now) {
  using BaseGame::GameManager;
  if (!user._rBody) return Reason::None;
  if (user.isGrounded) {
    // the tile under it (a runner put back on the route is "grounded" while it still drops
    // onto the waypoint from above)
    eng::RaycastHit below;
    if (eng::Physics::Raycast(user._rBody->transform().position(), {0, -1, 0}, 2.5f, below,
                              MaskOf(kStepLayer), eng::QueryTriggerInteraction::Ignore)) {
      groundY_ = below.point.y;
    }
  }
  const float since = lastLook_ < 0 ? 0.0f : static_cast<float>(now - lastLook_);
  if (since > 0 || lastLook_ < 0) {
    const eng::GameObject* layout =
        GameManager::currentLevel ? &GameManager::currentLevel->gameObject() : nullptr;
    forecast_.Observe(layout, user._rBody->transform().position(), 6, since);
  }
  lastLook_ = now;
  if (!GameManager::gameActive || GameManager::isPause) return Reason::None;
  if (now - lastTap_ < kMinGap) return Reason::None;
  if (eng::Time::timeScale() == 0) return Reason::Panel;
  if (!user.playerActive) {
    if (!user.GetAnimBool("idle") || user.IsBeingReset()) return Reason::None;
    // The restart jumps at once: not into a sweeper's arm or a ball on its way (but nobody
    // waits for ever).
    if (restartHeldSince_ < 0) restartHeldSince_ = now;
    if (now - restartHeldSince_ < kLongestWait &&
        MovingDangerOnCourse(user, 0.8f, static_cast<float>(Player::orgJumpForce))) {
      return Reason::None;
    }
    restartHeldSince_ = -1;
    return Reason::Restart;
  }
  if (user.isClimbing) return Reason::None;
  const float vy = user._rBody->velocity().y;
  // Blocked is blocked, whatever the ground probe thinks: a player taps, after a moment to see it
  // (long enough for a tutorial panel to come up first).
  if (user.jumps < 2 && StepAhead(user)) {
    if (blockedSince_ < 0) blockedSince_ = now;
    return now - blockedSince_ >= kReaction ? Reason::Blocked : Reason::None;
  }
  blockedSince_ = -1;
  if (const Reason moving = MovingDanger(user); moving != Reason::None) return moving;
  if (user.isGrounded && user.jumps == 0) {
    if (DangerAhead(user)) return Reason::Danger;
    if (!PathBelow(user, 0.35f + user.speed * 0.05f, 2.0f)) return Reason::Gap;
    return Reason::None;
  }
  if (user.jumps == 1) {
    // in the air after one jump: the second one over a wide gap
    if (vy < -0.5f && !PathBelow(user, 0.2f, 4.0f) && !PathBelow(user, 1.2f, 4.0f)) {
      return Reason::AirGap;
    }
  }
  return Reason::None;
}

GoodPlayer::Reason GoodPlayer::Intent(const Player& user, double now) {
  const Reason r = Decide(user, now);
  if (!style_.jumpsGaps && (r == Reason::Gap || r == Reason::AirGap)) return Reason::None;
  return r;
}

double GoodPlayer::ReactionTime() {
  if (style_.reactionMax <= style_.reactionMin) return style_.reactionMin;
  return std::uniform_real_distribution<double>(style_.reactionMin, style_.reactionMax)(rng_);
}

GoodPlayer::Reason GoodPlayer::Step(const Player& user, double now) {
  using BaseGame::GameManager;
  Reason r = Reason::None;
  if (pending_ != Reason::None) {
    // a tap once decided on comes, late, whatever the runner did meanwhile
    if (now < pendingAt_) return Reason::None;
    r = std::exchange(pending_, Reason::None);
    if (!GameManager::gameActive || GameManager::isPause) return Reason::None;
  } else {
    r = Intent(user, now);
    if (r == Reason::None) return r;
    const double delay = ReactionTime();
    if (delay > 0) {
      pending_ = r;
      pendingAt_ = now + delay;
      return Reason::None;
    }
  }
  lastTap_ = now;
  blockedSince_ = -1;
  ++taps_;
  // high on the screen, clear of the HUD's buttons
  eng::Input::QueueTap({eng::Platform::ScreenWidth() * 0.5f, eng::Platform::ScreenHeight() * 0.6f});
  return r;
}

}  // namespace race
