#pragma once
// Animator: plays an AnimatorController on its object — parameters, the current state of layer 0,
// transitions and blended procedural poses of the child parts. Advanced by the AnimatorSystem.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {

class AlphaTarget;

class Animator final : public ComponentT<Animator> {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  Animator(const Animator& other);
  ~Animator() override;

  /// Driven by the AnimatorSystem, not by per-frame calls.
  bool IsBehaviour() const override { return false; }
  /// (Re)enabling restarts the default state; parameter values are kept.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // --- parameters (an unknown name or a wrong kind logs a warning and does nothing) ---------
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  /// Sets a trigger; it stays set until a transition uses it or ResetTrigger clears it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // --- state of layer 0 ------------------------------------------------------------------
  /// The current state; during a blend, the state being blended to. Empty without controller.
  const std::string& GetCurrentStateName() const;
  bool IsInState(std::string_view name) const;
  bool IsInTransition() const { return blendDuration_ > 0; }
  /// Time in the current state over its clip's length; keeps counting past 1 (loops, holds).
  float normalizedTime() const;
  /// The variant playing in a variant state (1-based), 0 otherwise.
  int currentVariant() const { return variant_; }

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  /// Jumps to a state at once, without a blend.
  void Play(std::string_view state, float normalizedTime = 0);
  /// Finds the driven parts again (after parts were added, removed or renamed).
  void Rebind() { bound_ = false; }
  /// Advances by `dt` game seconds: state time, transitions, then the pose (the system calls it).
  void Advance(float dt);

 private:
  struct Binding {
    Ref<Transform> transform;
    Ref<GameObject> object;
    Ref<Component> alphaComponent;
    AlphaTarget* alpha = nullptr;
    Vec3 restPosition{0}, restScale{1};
    Quat restRotation{1, 0, 0, 0};
    float restAlpha = 1;
    bool restActive = true;
    bool drawnOnly = false;  // a move of a part only meshes hang on (Engine::rendering)
    // the pose the last transition blends from
    Vec3 fromPosition{0}, fromScale{1};
    Quat fromRotation{1, 0, 0, 0};
    float fromAlpha = 1;
  };

  int FindParam(std::string_view name, AnimParamType type, const char* action) const;
  void Bind();
  void ResetToDefault();
  void EnterState(int state, float blendSeconds);
  bool TryTransitions();
  bool ConditionsHold(const AnimTransition& tr) const;
  void Store(int param, float value);
  void ConsumeTriggers(const AnimTransition& tr);
  void ApplyPose();
  void CaptureBlendSource();
  void WriteChannel(std::size_t channel, const Vec3& target, float w);
  Vec3 RestValue(std::size_t channel) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;  // one per parameter
  // Per state, the earliest normalized time at which a transition out of it waits on its exit
  // time (none: infinity). Before it, and with no parameter or state changed since transitions
  // last found nothing to take, they still find nothing.
  std::vector<float> firstExitTimes_;
  bool transitionsDue_ = true;
  std::vector<Binding> bindings_;
  std::vector<unsigned char> driven_;  // per channel: does the current clip drive it
  int state_ = -1;
  int variant_ = 0;
  const AnimClip* clip_ = nullptr;
  float stateTime_ = 0;
  float blendElapsed_ = 0, blendDuration_ = 0;
  float speed_ = 1;
  bool bound_ = false;
  bool restPending_ = false;  // parts the current clip leaves alone still need their rest pose
  bool freshStart_ = true;    // first update since (re)enabling: transitions apply without a blend
  std::size_t registryIndex_ = static_cast<std::size_t>(-1);
  friend class AnimatorSystem;
};

}  // namespace eng
