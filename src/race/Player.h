#pragma once
// Player: a runner — the user's (isAi false) or a computer runner. It steers from waypoint to
// waypoint of its level's route every physics step, stops in front of steps, jumps and
// double-jumps, falls faster than it rises and hands over to the race controller at the end.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/seq/Routine.h"
#include "race/DownProbe.h"
#include "race/JumpRules.h"
#include "race/Layers.h"

namespace eng {
class Rigidbody;
class SpriteRenderer;
class TextMesh;
}  // namespace eng

namespace race {

class RouteHandler;

class Player : public eng::ComponentT<Player> {
 public:
  static inline int orgJumpForce = 6;
  /// Puts the class-wide fields back to their start values (a fresh run; test set-up).
  static void ResetState();
  /// How long a computer runner put back after a fall stands before it sets off again.
  static constexpr float kAiRestartDelay = 0.5f;

  float speed = 20;
  float orgSpeed = 0;
  eng::Ref<eng::Rigidbody> _rBody;
  eng::Ref<eng::GameObject> _ragDolBody;
  eng::Ref<eng::Component> _animator;  // the runner's animator
  bool isGrounded = false;
  bool playerActive = true;
  int jumps = 0;
  bool isAi = true;
  eng::Ref<eng::TextMesh> rankTxt;
  eng::Ref<eng::SpriteRenderer> rankBg;
  float jumpForce = 7;
  eng::Ref<eng::Transform> currentPathObject;
  eng::Ref<RouteHandler> _rHandler;
  int currentPoint = 0;
  int rank = -1;
  glm::vec3 _direction{0.0f};
  float fallMultiplayer = 2.2f;
  float lowJumpMultiplayer = 1.8f;
  bool inAir = false;
  int _stepLayerMask = MaskOf(kStepLayer);
  int _obstacleLayerMask = MaskOf(kObstacleLayer);
  int _dangerLayerMask = MaskOf(kDangerLayer);
  int _obstacleOnlyLayerMask = MaskOf(kObstacleOnlyLayer);
  bool isClimbing = false;
  float dist = 0;
  /// Jumps made whose count (`JumpsCount`, 0.05 s later) is still due; the tap counts them at
  /// once, so a quick second tap is the double jump it was meant to be.
  int uncountedJumps = 0;
  /// Rising from a jump: the ground probe, which still reaches the ground just after take-off,
  /// leaves the jump count alone until the body stops rising.
  bool takingOff = false;
  /// The downward cast of each physics step, shared by the probes on the body.
  DownProbe downProbe;

  void OnStart() override;
  /// The movement step.
  void OnFixedStep() override;

  /// The user's tap.
  void PlayerJumpCalculations();
  /// What a tap would do to the user's runner now.
  TapOutcome TapNow() const;
  /// The jump of taps and springs: vertical speed `jumpForce`, counted 0.05 s later.
  void PlayerJump();
  void JumpsCount();
  /// Computer runners' jump: vertical speed `jumpForce` and the "jump" trigger; not counted.
  void Jump();
  void SecondJump();
  /// The computer runner's jump decision when blocked.
  void JumpCalculationsForAI();
  void notInAir();
  void CalcDirection();
  /// The look-ahead: whether something blocks the runner.
  bool SomeThingInFront();
  bool IsPlayerJumping() const;
  bool IsPlayerRunning() const;
  void DoublejumpHelp();
  /// Starts the reset sequence (knock-out or fall).
  void ResetPlayerAtSafePlace();
  /// Puts the runner back on the route where it fell from: standing on the last waypoint it had
  /// reached that it can stand on, heading for the next one, off any ladder.
  void PlaceOnRoute();
  /// Whether the body has dropped below the fail trigger (its contact was missed).
  bool BodyFellThrough() const;
  /// Between a fall or knock-out and the moment the runner is put back: taps do nothing then,
  /// and a second fall starts no second reset.
  bool IsBeingReset() const { return beingReset_; }
  void OnDisable() override { beingReset_ = false; }

  /// Animator helpers that skip a runner without animator.
  void SetAnimBool(const char* name, bool value);
  bool GetAnimBool(const char* name) const;
  void SetAnimTrigger(const char* name);

 private:
  eng::Routine ResetRoutine();
  void SetVerticalVelocity(float vy);
  void TurnBody(float t);
  void KeepBodyOverRoot();
  void ReachWaypoint();
  void ShapeGravity(float t);
  void LeaveLadder();
  void Fell();
  glm::vec3 startPosition_{0.0f};
  float startSpeed_ = 0;
  bool beingReset_ = false;
};

}  // namespace race
