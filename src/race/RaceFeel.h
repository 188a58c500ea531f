#pragma once
// RaceFeel: the race's small touches — camera shake and stars on a knock-out, dust and a squash
// on landing, a trail behind a spring's throw, a pop where a coin was, and the confetti of the
// finish. It only looks at the race and draws; it never changes what the race does. Everything
// runs on race time: the pause page and the tutorial's freeze hold it where it is.

#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "race/CameraShake.h"
#include "race/LandingSquash.h"

namespace race {

class CameraRig;
class Player;

class RaceFeel : public eng::ComponentT<RaceFeel> {
 public:
  static inline eng::Ref<RaceFeel> Instance;
  /// Forgets the scene's instance (test set-up).
  static void ResetState();
  /// Whether the race's clock stands: the player's pause, a race held by a page, the tutorial.
  static bool Frozen();

  /// The finish's celebration: the level-complete rain, the podium's burst for a third place,
  /// the gentle one off the podium.
  enum class Confetti { None, Win, Podium, Gentle };

  // --- scene-set -----------------------------------------------------------------------------
  eng::Ref<CameraRig> rig;                   // the camera the knock-out shakes
  eng::Ref<eng::GameObject> podiumConfetti;  // switched on for a third place
  eng::Ref<eng::GameObject> gentleConfetti;  // switched on for a finish off the podium
  float userKnockOutShake = 0.14f;           // world units
  float aiKnockOutShake = 0.0f;              // seen from afar: no jolt for the player
  float footDrop = 0.15f;                    // from a runner's body to just above its feet
  /// A throw this much faster upwards than a tap's jump is a spring's.
  float springSpeedMargin = 2.0f;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // --- what the race reports -----------------------------------------------------------------
  /// A runner was knocked out by a hazard at `at`.
  void KnockedOut(const Player& runner, const glm::vec3& at);
  /// The user's runner picked up a coin at `at` (after its sound counted it in the streak).
  void CoinCollected(const glm::vec3& at);
  /// The user's runner arrived at place `place` (0 = first): confetti, once per race.
  void UserFinished(int place);
  /// The level was completed (the arrival or the test key): the level-complete rain, unless the
  /// race already celebrated.
  void LevelCompleted();

  // --- what it shows now (state dump, tests) -------------------------------------------------
  float shake() const { return shake_.amplitude(); }
  Confetti confetti() const { return confetti_; }
  /// The user's runner's model scale relative to its own (1, 1, 1 at rest).
  glm::vec3 userSquash() const;
  bool userTrail() const;
  nlohmann::json State() const;

 private:
  struct RunnerFeel {
    eng::Ref<Player> player;
    eng::Ref<eng::Transform> model;
    glm::vec3 modelScale{1.0f};
    float lastVy = 0;
    LandingSquash squash;
    eng::Ref<eng::ParticleSystem> trail;
    float trailLeft = 0;
  };
  eng::ParticleSystem* MakePool(const char* name, eng::ParticleSettings settings,
                                const char* sprite, bool additive);
  void TrackRunners();
  void UpdateRunner(RunnerFeel& r, float dt);
  void Landed(RunnerFeel& r, float fallSpeed, const glm::vec3& feet);
  void FollowModel(RunnerFeel& r);
  void ApplySquash(RunnerFeel& r);
  void UpdateTrail(RunnerFeel& r, float vy, const glm::vec3& at, float dt);
  void ApplyShake();
  static void Burst(eng::ParticleSystem* pool, const glm::vec3& at, int count);

  CameraShake shake_;
  Confetti confetti_ = Confetti::None;
  std::vector<RunnerFeel> runners_;
  eng::Ref<eng::ParticleSystem> stars_, dust_, coinPop_;
  void Celebrate(Confetti kind);
  int knockOuts_ = 0, landings_ = 0, throws_ = 0, coinPops_ = 0, confettiPlays_ = 0;
  bool held_ = false;
};

}  // namespace race
