#pragma once
// ParticleSystem: a component that emits and simulates particles on game time (frozen at time
// scale 0 unless it runs on real time). The renderer draws particles() of every system in All().

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/particles/ParticleSettings.h"

namespace eng {

/// One live particle, in world space (or the emitter's space when not worldSpace).
struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float size = 0;      // current size (start size x size over life)
  Vec4 color{1};       // current RGBA (start colour x colour over life)
  float rotation = 0;  // degrees, billboard roll
  float age = 0;
  float lifetime = 1;
  float startSize = 0;
  float angularVelocity = 0;
  Vec4 startColor{1};
};

class ParticleSystem final : public ComponentT<ParticleSystem> {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings settings) : settings_(std::move(settings)) {}
  /// Copies the settings; the copy starts stopped and empty (it plays on awake if so set).
  ParticleSystem(const ParticleSystem& other);
  ParticleSystem& operator=(const ParticleSystem&) = delete;
  ~ParticleSystem() override;

  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }

  /// Starts a cycle from its beginning (bursts at time 0 are emitted at once); with children,
  /// particle systems below this object play too.
  void Play(bool withChildren = true);
  /// Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  /// Removes every live particle.
  void Clear(bool withChildren = true);
  /// Emits `count` particles now, whether playing or not.
  void Emit(int count);

  /// Between Play and the end of emission (or Stop).
  bool isPlaying() const { return playing_; }
  /// Playing or still has live particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  /// Seconds into the current cycle.
  float time() const { return cycleTime_; }
  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t particleCount() const { return particles_.size(); }

  /// Every enabled particle system on an active object (for the renderer).
  static const std::vector<ParticleSystem*>& All();

  /// The share of the authored particles that is emitted (bursts and streams; 0..1): the
  /// renderer's quality level lowers it on weak devices. A burst keeps at least one particle.
  static void SetEmissionShare(float share);
  static float EmissionShare();
  /// Holds every system that runs on game time where it is (a paused game whose clock still
  /// runs for its pages); systems on real time go on.
  static void HoldGameTime(bool held);
  static bool GameTimeHeld();

  /// Advances emission and particles by `dt` seconds (the per-frame call passes the frame time).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void EmitOne();
  void EmitBursts(float from, float to);
  void UpdateParticle(Particle& p, float dt, const Vec3& gravity) const;
  float RandomFloat();
  float RandomRange(const FloatRange& r) { return r.min + (r.max - r.min) * RandomFloat(); }
  void Register();
  void Unregister();

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;  // fractional particles owed by the stream
  std::uint64_t rng_ = 0;
  bool registered_ = false;
  Vec3 lastEmitterPos_{0};
};

/// Ready-made effects of the race and the result pages.
namespace ParticlePresets {
/// Golden sparkles bursting from a picked-up coin.
ParticleSettings CoinSparkle();
/// Orange fireball with dark smoke and debris flying out: a barrel hit.
ParticleSettings BarrelBlast();
/// A soft white puff around a runner's feet when it reappears.
ParticleSettings SpawnPuff();
/// Colourful paper pieces raining over the podium: level complete (loops until stopped).
ParticleSettings Confetti();
}  // namespace ParticlePresets

}  // namespace eng
