#pragma once
// The tween scheduler: owns every live tween in a reusable pool and advances them once a frame in
// frame moment 5 on game time (so they stand still at time scale 0). No allocation per frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace eng {

class AlphaTarget;
class GameObject;
struct LifeToken;
class Object;

class TweenSystem final : public System {
 public:
  /// Runs after sequences and delayed calls, before the animators.
  static constexpr int kOrder = 100;

  TweenSystem();
  ~TweenSystem() override;
  int order() const override { return kOrder; }
  void Update(float dt) override;
  /// Tweens without a target cannot know what they touch; they end with the scene.
  void SceneUnloading(Scene& scene) override;

  /// The current engine's tween system; added to the engine on first use.
  static TweenSystem& Get();
  /// The current engine's tween system, or null (no engine, or none added yet).
  static TweenSystem* Find();

  std::size_t ActiveCount() const { return active_; }

  // --- used by Tween and TweenHandle -------------------------------------------------------
  enum class Kind : std::uint8_t {
    Position,
    LocalPosition,
    LocalScale,
    Rotation,
    LocalRotation,
    Alpha,
    PunchScale,
    PunchPosition,
    Value,
    ValueInt,
    Custom,
  };
  struct Data {
    std::uint32_t id = 0;  // 0: free slot
    Kind kind = Kind::Value;
    std::uint8_t axes = 0b1111;  // which components a transform tween writes
    bool hasTarget = false, started = false, fromMode = false, relative = false;
    bool unscaled = false, endsKnown = false;
    LoopType loopType = LoopType::Restart;
    Ease ease = Tween::kDefaultEase;
    int loops = 1, played = 0, vibrato = 10;
    float duration = 0, delay = 0, waited = 0, elapsed = 0, elasticity = 1;
    std::uint64_t createdFrame = 0;
    const Object* target = nullptr;
    const GameObject* targetOwner = nullptr;
    std::shared_ptr<LifeToken> life;
    Transform* transform = nullptr;
    AlphaTarget* alpha = nullptr;
    Vec4 given{0}, start{0}, end{0};
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
    std::function<void(float)> onFloat;
    std::function<void(int)> onInt;
    std::function<Vec4()> getter;
    std::function<void(const Vec4&)> setter;
  };

  /// A fresh tween of `kind` lasting `duration`; fill it in through Lookup().
  TweenHandle Create(Kind kind, float duration);
  /// The live tween of a handle, or null.
  Data* Lookup(const TweenHandle& h);
  void Kill(const TweenHandle& h, bool complete);
  /// Resolves a from-mode tween now: its ends are fixed and the target jumps to its start.
  void ApplyFrom(const TweenHandle& h);
  int KillTarget(const Object& target, bool complete);
  int KillAll(bool complete);
  int CountOf(const Object& target) const;

 private:
  void Advance(std::uint32_t slot, float step);
  /// Lands on the final value, calls the last callbacks and frees the slot; false if a callback
  /// killed the tween first.
  bool Finish(std::uint32_t slot, std::uint32_t id, bool backwards);
  void RecycleFreed();
  void ResolveEnds(Data& t);
  Vec4 ReadValue(const Data& t) const;
  void WriteValue(Data& t, const Vec4& v);
  void ApplyFraction(Data& t, float fraction, bool backwards);
  bool Alive(const Data& t) const;
  bool Matches(const Data& t, const Object& target) const;
  void Free(std::uint32_t slot);

  // Tweens live behind pointers so a callback may start new tweens while its own runs.
  std::vector<std::unique_ptr<Data>> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> freedDuringUpdate_;  // recycled once the update loop is done
  std::size_t active_ = 0;
  int busy_ = 0;  // depth of update loops and callbacks running now
};

}  // namespace eng
