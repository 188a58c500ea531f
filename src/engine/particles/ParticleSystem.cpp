/*
 * Emits, moves and retires particles, normally once per frame through OnUpdate. Enabling a system
 * lists it for the renderer and may start its cycle. Simulate first ages the particles already
 * alive, then emits the stream and the bursts whose time was crossed, so a new particle first
 * moves in the following step. The list, emission share, game-time hold and seed counter are
 * shared within one engine context, while each system keeps its own random state and emission
 * debt.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/EngineContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

struct ParticleState {
  std::vector<ParticleSystem*> all;
  std::uint64_t seedCounter = 0x9E3779B97F4A7C15ull;
  float emissionShare = 1;
  bool gameTimeHeld = false;
};
ParticleState& State() { return EngineContext::Current().Get<ParticleState>(); }
std::vector<ParticleSystem*>& Registry() { return State().all; }

// Each system draws from its own stream so effects never shift the game's seeded random numbers;
// seeds follow creation order, so headless runs stay reproducible.
std::uint64_t NextSeed() {
  std::uint64_t z = (State().seedCounter += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // The low bit is forced on because a zero state means "not seeded yet" in RandomFloat, and its
  // shifts and xors could never leave zero.
  return (z ^ (z >> 31)) | 1u;
}

// Needs at least one key, in ascending `t`; times outside the keys take the nearest end. Size keys
// {0, 1} and {1, 0.25} give 0.625 at t = 0.5.
template <class Key, class Get>
auto Evaluate(const std::vector<Key>& keys, float t, Get get) -> decltype(get(keys[0])) {
  if (t <= keys.front().t) return get(keys.front());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].t) {
      const float span = keys[i].t - keys[i - 1].t;
      const float u = span > 0 ? (t - keys[i - 1].t) / span : 1.0f;
      return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * u;
    }
  }
  return get(keys.back());
}

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

// The random state and registration are left at their defaults, so a copy draws its own seed and
// is not taken for a listed system.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentT<ParticleSystem>(other), settings_(other.settings_) {}

// A system destroyed while still listed would leave a dangling pointer in All().
ParticleSystem::~ParticleSystem() { Unregister(); }

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

void ParticleSystem::SetEmissionShare(float share) {
  State().emissionShare = std::clamp(share, 0.0f, 1.0f);
}

float ParticleSystem::EmissionShare() { return State().emissionShare; }

void ParticleSystem::HoldGameTime(bool held) { State().gameTimeHeld = held; }

bool ParticleSystem::GameTimeHeld() { return State().gameTimeHeld; }

void ParticleSystem::Register() {
  if (registered_) return;
  Registry().push_back(this);
  registered_ = true;
}

void ParticleSystem::Unregister() {
  if (!registered_) return;
  auto& all = Registry();
  // The last entry fills the gap, so All() keeps no fixed order, and disabling a system while
  // walking the list can make the walk skip another.
  if (auto it = std::find(all.begin(), all.end(), this); it != all.end()) {
    *it = all.back();
    all.pop_back();
  }
  registered_ = false;
}

float ParticleSystem::RandomFloat() {
  // Seeded at the first draw, so the seed depends on the order in which systems first need a
  // random number.
  if (rng_ == 0) rng_ = NextSeed();
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / 16777216.0f;
}

void ParticleSystem::Play(bool withChildren) {
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  // Without this, the first step of a local-space system would carry its particles by whatever
  // distance the emitter moved while stopped.
  lastEmitterPos_ = transform().position();
  particles_.reserve(static_cast<std::size_t>(std::max(0, settings_.maxParticles)));
  // EmitBursts leaves out its lower bound, so -1 lets bursts at time 0 through.
  EmitBursts(-1, 0);
  if (!withChildren) return;
  for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>())
    if (child != this) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
  if (!withChildren) return;
  for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    if (child != this) child->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  if (!withChildren) return;
  for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    if (child != this) child->Clear(false);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitBursts(float from, float to) {
  const float share = State().emissionShare;
  for (const ParticleBurst& b : settings_.bursts) {
    // The interval excludes `from` and includes `to`, so a burst on the border between two steps
    // fires once.
    if (b.time <= from || b.time > to) continue;
    const float authored = RandomRange(b.count);
    const long n = std::lround(authored * share);
    // A burst of 1 at share 0.25 rounds to 0 but still emits 1; one authored below 0.5 may stay
    // empty.
    Emit(static_cast<int>(authored >= 0.5f ? std::max(1L, n) : n));
  }
}

void ParticleSystem::EmitOne() {
  const ParticleSettings& s = settings_;
  if (static_cast<int>(particles_.size()) >= s.maxParticles) return;
  Vec3 pos(0), dir(0, 1, 0);
  switch (s.shape) {
    case ParticleShape::Point:
      break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      // A uniform height and a uniform angle spread directions evenly over the sphere; two uniform
      // angles would crowd the poles.
      const float z = 2 * RandomFloat() - 1, a = 2 * std::numbers::pi_v<float> * RandomFloat();
      const float r = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = Vec3(r * std::cos(a), z, r * std::sin(a));
      if (s.shape == ParticleShape::Hemisphere) dir.y = std::fabs(dir.y);
      // The cube root fills the volume evenly: half the radius holds an eighth of the volume, and
      // a draw of 0.125 lands exactly there.
      pos = dir * (s.radius * (s.emitFromShell ? 1.0f : std::cbrt(RandomFloat())));
      break;
    }
    case ParticleShape::Cone: {
      // Particles leave the base disc tilted outward by how far from the centre they start.
      const float u = std::sqrt(RandomFloat()), a = 2 * std::numbers::pi_v<float> * RandomFloat();
      // At angle 35, a particle starting halfway out leaves at 17.5 degrees, and one at the rim at
      // the full 35.
      const float tilt = s.angle * kDegToRad * u;
      pos = Vec3(std::cos(a), 0, std::sin(a)) * (s.radius * u);
      dir = Vec3(std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a));
      break;
    }
    case ParticleShape::Box:
      pos = (Vec3(RandomFloat(), RandomFloat(), RandomFloat()) - 0.5f) * s.boxSize;
      break;
  }
  const Transform& t = transform();
  Particle p;
  p.position = t.TransformPoint(pos);
  p.velocity = t.rotation() * dir * RandomRange(s.startSpeed);
  // The floor keeps age / lifetime from dividing by zero.
  p.lifetime = std::max(0.001f, RandomRange(s.startLifetime));
  p.startSize = RandomRange(s.startSize);
  p.rotation = RandomRange(s.startRotation);
  p.angularVelocity = RandomRange(s.angularVelocity);
  if (!s.palette.empty()) {
    const auto i = static_cast<std::size_t>(RandomFloat() * static_cast<float>(s.palette.size()));
    p.startColor = s.palette[std::min(i, s.palette.size() - 1)];
  } else {
    p.startColor = s.startColorA + (s.startColorB - s.startColorA) * RandomFloat();
  }
  p.size = p.startSize;
  p.color = p.startColor;
  // A zero step moves nothing but applies the first size and colour keys, so the particle looks
  // right in the frame it is born.
  UpdateParticle(p, 0, Vec3(0));
  particles_.push_back(p);
}

void ParticleSystem::UpdateParticle(Particle& p, float dt, const Vec3& gravity) const {
  const ParticleSettings& s = settings_;
  p.age += dt;
  p.velocity += gravity * dt;
  // Clamped because a long frame would otherwise reverse the motion: drag 3 over 0.5 s gives a
  // factor of -0.5.
  if (s.drag > 0) p.velocity *= std::max(0.0f, 1.0f - s.drag * dt);
  p.position += p.velocity * dt;
  p.rotation += p.angularVelocity * dt;
  const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  p.size = p.startSize;
  if (!s.sizeOverLife.empty())
    p.size *= Evaluate(s.sizeOverLife, life, [](const SizeKey& k) { return k.size; });
  p.color = p.startColor;
  if (!s.colorOverLife.empty())
    p.color *= Evaluate(s.colorOverLife, life, [](const ColorKey& k) { return k.color; });
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const Vec3 gravity = Vec3(0, -9.81f, 0) * settings_.gravityModifier;
  // Particles of a local-space system follow the emitter's moves.
  const Vec3 emitterPos = transform().position();
  // Positions are stored in world space in both modes; local space is imitated by adding the
  // emitter's shift, so its turns and scaling do not move live particles.
  const Vec3 carry = settings_.worldSpace ? Vec3(0) : emitterPos - lastEmitterPos_;
  lastEmitterPos_ = emitterPos;
  // Only the picture reads where a particle is, how big and what colour: where nothing is drawn
  // particles just age, so they still end and make room when they would.
  const bool drawn = Engine::Current().rendering();
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    if (p.age + dt >= p.lifetime) {
      // The last particle takes this slot, so `i` must not advance before that one has been
      // handled too.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (drawn) {
      p.position += carry;
      UpdateParticle(p, dt, gravity);
    } else {
      p.age += dt;
    }
    ++i;
  }
  // Checked only after the loop above, so a stopped system still lets its particles finish.
  if (!playing_) return;
  // With a zero duration, a looping system would never leave the loop below.
  const float duration = std::max(0.001f, settings_.duration);
  float from = cycleTime_;
  cycleTime_ += dt;
  emitDebt_ += settings_.rateOverTime * State().emissionShare * dt;
  // Whole particles are emitted and the fraction is kept: 50 per second at 60 frames adds 0.83 a
  // frame, so the first frame emits none and the second one, leaving 0.67.
  const int stream = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(stream);
  Emit(stream);
  // Frame times summed in float fall a hair short of round durations; a microsecond is enough.
  constexpr float kSlack = 1e-5f;
  // Runs once per cycle touched by this step. With duration 2, going from 1.9 to 2.1 fires bursts
  // up to 2, then wraps to 0.1 and fires those from 0 to 0.1.
  while (true) {
    EmitBursts(from, std::min(cycleTime_, duration));
    if (cycleTime_ + kSlack < duration) break;
    if (!settings_.loop) {
      playing_ = false;
      cycleTime_ = duration;
      break;
    }
    // The slack can end a cycle slightly early, which would leave a tiny negative time.
    cycleTime_ = std::max(0.0f, cycleTime_ - duration);
    from = -1;  // the new cycle's bursts at time 0 count
  }
}

void ParticleSystem::OnEnable() {
  Register();
  // Children are left out so that each one's own playOnAwake decides.
  if (settings_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Unregister();
  Stop(false, true);
}

void ParticleSystem::OnUpdate() {
  // The hold applies only here; a direct call to Simulate still advances the system.
  if (!settings_.useUnscaledTime && State().gameTimeHeld) return;
  Simulate(settings_.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace eng
