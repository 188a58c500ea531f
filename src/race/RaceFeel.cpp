/*
 * Adds visual feedback to the race: landing squash and dust, spring trails, knock-out stars with
 * camera shake, coin pops and confetti. OnUpdate watches each runner's vertical speed to detect
 * landings and spring throws by itself, while knock-outs, coins and finishes are reported by calls
 * from outside. Particle pools are built once and replayed. Frozen gates both routes, so effects
 * hold still during a pause.
 */
#include "race/RaceFeel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/DebugState.h"
#include "engine/image/Sprite.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderPose.h"
#include "engine/time/Time.h"
#include "race/CameraRig.h"
#include "race/FeelPresets.h"
#include "race/GameManager.h"
#include "race/Player.h"
#include "race/RaceSoundHook.h"

namespace race {

using BaseGame::GameManager;

namespace {
constexpr const char* kSection = "effects";
// A body that stops falling faster than this has landed (it still sinks a little on the ground).
constexpr float kRestingVy = -0.6f;
// Upper limit for a trail, in case the runner does not come down sooner.
constexpr float kTrailSeconds = 1.2f;

const char* ConfettiName(RaceFeel::Confetti c) {
  switch (c) {
    case RaceFeel::Confetti::Win:
      return "win";
    case RaceFeel::Confetti::Podium:
      return "podium";
    case RaceFeel::Confetti::Gentle:
      return "gentle";
    case RaceFeel::Confetti::None:
      break;
  }
  return "none";
}

nlohmann::json Xyz(const glm::vec3& v) { return {v.x, v.y, v.z}; }
}  // namespace

void RaceFeel::ResetState() { Instance.Reset(); }

// Any of three states freezes the effects. isPause alone is not enough: once gameActive is false
// it no longer holds them.
bool RaceFeel::Frozen() {
  if (eng::Time::timeScale() == 0) return true;
  if (const GameManager* gm = GameManager::Instance.Get(); gm && gm->pausedByPlayer) return true;
  return GameManager::isPause && GameManager::gameActive;
}

void RaceFeel::OnCreate() {
  Instance = this;
  // The callback goes through Instance instead of capturing this, so it yields an empty object
  // rather than using a destroyed component.
  eng::DebugState::Register(kSection,
                            [] { return Instance ? Instance->State() : nlohmann::json::object(); });
  // Drawn over, not added: light adds up to white on the pale tiles.
  stars_ = MakePool("KnockOutStars", FeelPresets::KnockOutStars(), "star", false);
  dust_ = MakePool("LandingDust", FeelPresets::LandingDust(), nullptr, false);
  coinPop_ = MakePool("CoinPop", FeelPresets::CoinPop(), "ring", false);
}

void RaceFeel::OnStart() { TrackRunners(); }

void RaceFeel::OnDestroy() {
  // Only the current instance unregisters; an older one destroyed after its replacement was
  // created must not remove the new one's section.
  if (Instance.Get() == this) {
    Instance.Reset();
    eng::DebugState::Unregister(kSection);
  }
  // Released unconditionally, so a hold set during a pause does not outlive this component.
  eng::ParticleSystem::HoldGameTime(false);
}

eng::ParticleSystem* RaceFeel::MakePool(const char* name, eng::ParticleSettings settings,
                                        const char* sprite, bool additive) {
  eng::GameObject& fx = eng::GameObject::Create(name);
  auto& ps = fx.AddComponent<eng::ParticleSystem>(std::move(settings));
  if (sprite) {
    const auto shape =
        std::string(sprite) == "star" ? eng::SpriteShape::Star : eng::SpriteShape::Ring;
    fx.AddComponent<eng::ParticleRenderer>(eng::Sprite::Shape(sprite, shape), additive);
  }
  // Room for every particle up front: playing the pool later allocates nothing.
  ps.Play(false);
  ps.Stop(false, true);
  return &ps;
}

// Every runner of the race, each with its own trail (the user's first).
void RaceFeel::TrackRunners() {
  runners_.clear();
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  std::vector<Player*> players;
  // The user's runner goes first because userSquash and userTrail read the front entry. It may
  // also be in allPlayers, so the loop below skips duplicates.
  if (gm->_player) players.push_back(gm->_player.Get());
  for (const auto& ref : gm->allPlayers)
    if (ref && std::find(players.begin(), players.end(), ref.Get()) == players.end())
      players.push_back(ref.Get());
  runners_.reserve(players.size());
  for (Player* p : players) {
    RunnerFeel r;
    r.player = p;
    r.trail = MakePool("SpringTrail", FeelPresets::SpringTrail(), nullptr, false);
    runners_.push_back(std::move(r));
  }
}

void RaceFeel::OnUpdate() {
  const bool frozen = Frozen();
  // The particle hold is set only when the state changes; held_ remembers the last value sent.
  if (frozen != held_) {
    held_ = frozen;
    eng::ParticleSystem::HoldGameTime(frozen);
  }
  const float dt = frozen ? 0.0f : eng::Time::deltaTime();
  shake_.Advance(dt);
  for (RunnerFeel& r : runners_) UpdateRunner(r, dt);
  ApplyShake();
}

void RaceFeel::ApplyShake() {
  // Overwrites the offset instead of adding to it, so a second call in the same frame, as after a
  // knock-out, does not double the jolt.
  if (CameraRig* cam = rig.Get()) cam->shake = shake_.Offset();
}

void RaceFeel::UpdateRunner(RunnerFeel& r, float dt) {
  Player* p = r.player.Get();
  FollowModel(r);
  if (dt <= 0) return;  // held: nothing lands, nothing springs back
  r.squash.Advance(dt);
  ApplySquash(r);
  eng::Rigidbody* body = p ? p->_rBody.Get() : nullptr;
  // A body switched off (knocked out), held on a ladder or put back on the route by hand
  // neither lands nor flies.
  if (!body || !body->gameObject().activeInHierarchy() || body->isKinematic()) {
    // Forgets the old fall speed; otherwise a body switched back on at rest would count as having
    // just landed.
    r.lastVy = 0;
    UpdateTrail(r, 0, glm::vec3(0.0f), dt);
    return;
  }
  const float vy = body->velocity().y;
  const glm::vec3 at = eng::RenderPose::Position(body->transform());
  // A landing is a fast fall in the last frame and almost none in this one: -8 followed by 0 lands
  // at speed 8, if that is above the minimum.
  if (r.lastVy < -LandingSquash::kMinFallSpeed && vy > kRestingVy) {
    Landed(r, -r.lastVy, at - glm::vec3(0, footDrop, 0));
  }
  r.lastVy = vy;
  UpdateTrail(r, vy, at, dt);
}

void RaceFeel::Landed(RunnerFeel& r, float fallSpeed, const glm::vec3& feet) {
  // The squash may refuse a landing, and then it is neither counted nor given dust.
  if (!r.squash.Land(fallSpeed)) return;
  ++landings_;
  // Harder landings kick up more dust.
  const float share = LandingSquash::SquashFor(fallSpeed) / LandingSquash::kMaxSquash;
  // The count runs from 5 to 14 as the share goes from 0 to 1; a share of 0.5 gives 5 + 4 = 9, as
  // the fraction is cut off.
  Burst(dust_.Get(), feet, 5 + static_cast<int>(share * 9.0f));
  r.trailLeft = 0;
  ApplySquash(r);
}

// The model to squash is the runner's animated one; a new character's model takes its own scale.
void RaceFeel::FollowModel(RunnerFeel& r) {
  const Player* p = r.player.Get();
  eng::Transform* model = p && p->_animator ? &p->_animator->transform() : nullptr;
  if (r.model.Get() == model) return;
  // A model dropped in mid-squash gets its own scale back, or it would stay deformed.
  if (eng::Transform* old = r.model.Get(); old && r.squash.active())
    old->SetLocalScale(r.modelScale);
  r.model = model;
  r.squash = LandingSquash();
  if (model) r.modelScale = model->localScale();
}

void RaceFeel::ApplySquash(RunnerFeel& r) {
  eng::Transform* model = r.model.Get();
  if (!model) return;
  // Worked out from the stored rest scale, not the current one, so repeated calls do not compound
  // the squash.
  const glm::vec3 want = r.modelScale * r.squash.Scale();
  if (model->localScale() != want) model->SetLocalScale(want);
}

void RaceFeel::UpdateTrail(RunnerFeel& r, float vy, const glm::vec3& at, float dt) {
  eng::ParticleSystem* trail = r.trail.Get();
  if (!trail) return;
  const float springSpeed = static_cast<float>(Player::orgJumpForce) + springSpeedMargin;
  // Only a speed above the normal jump plus the margin counts as a throw. With a jump of 5 and a
  // margin of 1, rising at 14 starts a trail and rising at 5 does not. The trailLeft test keeps
  // one throw from being counted every frame.
  if (vy > springSpeed && r.trailLeft <= 0) {
    ++throws_;
    r.trailLeft = kTrailSeconds;
    trail->transform().SetPosition(at);
    trail->Play(false);
  }
  if (r.trailLeft <= 0) return;
  r.trailLeft -= dt;
  // The throw is over once the runner comes down again; the sparks left behind fade by
  // themselves.
  if (vy < -1.0f || r.trailLeft <= 0) {
    r.trailLeft = 0;
    trail->Stop(false);
    return;
  }
  trail->transform().SetPosition(at);
}

// A negative count keeps the pool's present burst size; zero or more overwrites it in the pool's
// settings, where it stays for later plays.
void RaceFeel::Burst(eng::ParticleSystem* pool, const glm::vec3& at, int count) {
  if (!pool) return;
  if (count >= 0 && !pool->settings().bursts.empty()) {
    pool->settings().bursts[0].count = eng::FloatRange(static_cast<float>(count));
  }
  pool->transform().SetPosition(at);
  pool->Play(false);
}

void RaceFeel::KnockedOut(const Player& runner, const glm::vec3& at) {
  if (Frozen()) return;  // behind the pause page nothing shows
  ++knockOuts_;
  shake_.Kick(runner.isAi ? aiKnockOutShake : userKnockOutShake);
  Burst(stars_.Get(), at, -1);
  // Applied at once, so the jolt does not wait for the next OnUpdate.
  ApplyShake();
}

void RaceFeel::CoinCollected(const glm::vec3& at) {
  if (Frozen()) return;
  ++coinPops_;
  // Coins in a row pop a little bigger each, as their sound climbs, up to a limit.
  if (eng::ParticleSystem* pop = coinPop_.Get()) {
    const int steps = RaceSoundHook::coinStreak.steps();
    // Three steps give 1.36 and a start size of 0.68; from five steps on it stays at 1.6 and 0.8.
    const float grow = 1.0f + 0.12f * static_cast<float>(std::min(steps, 5));
    pop->settings().startSize = eng::FloatRange(0.5f * grow);
    Burst(pop, at, -1);
  }
}

void RaceFeel::UserFinished(int place) {
  // Places of 1 or less count as a win, 2 gets the podium confetti and everything from 3 up the
  // gentle one.
  if (place <= 1) {
    Celebrate(Confetti::Win);
  } else {
    Celebrate(place == 2 ? Confetti::Podium : Confetti::Gentle);
  }
}

void RaceFeel::LevelCompleted() { Celebrate(Confetti::Win); }

void RaceFeel::Celebrate(Confetti kind) {
  if (confetti_ != Confetti::None) return;  // one celebration per race
  // Set before the effect is looked up, so the first call uses up the celebration even if its
  // object is missing; a later LevelCompleted then changes nothing.
  confetti_ = kind;
  ++confettiPlays_;
  eng::GameObject* fx = nullptr;
  if (kind == Confetti::Win) {
    if (const GameManager* gm = GameManager::Instance.Get()) fx = gm->lcEffect.Get();
  } else {
    fx = (kind == Confetti::Podium ? podiumConfetti : gentleConfetti).Get();
  }
  if (fx) fx->SetActive(true);
}

// Without runners this is a scale of 1, meaning no squash.
glm::vec3 RaceFeel::userSquash() const {
  return runners_.empty() ? glm::vec3(1.0f) : runners_.front().squash.Scale();
}

bool RaceFeel::userTrail() const { return !runners_.empty() && runners_.front().trailLeft > 0; }

nlohmann::json RaceFeel::State() const {
  // Reports the state OnUpdate last saw, not a fresh Frozen() result.
  return {{"frozen", held_},
          {"shake", shake_.amplitude()},
          {"squash", Xyz(userSquash())},
          {"trail", userTrail()},
          {"confetti", ConfettiName(confetti_)},
          {"confettiPlays", confettiPlays_},
          {"knockOuts", knockOuts_},
          {"landings", landings_},
          {"throws", throws_},
          {"coinPops", coinPops_}};
}

}  // namespace race
