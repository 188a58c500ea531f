#pragma once
// Tweens of position, scale, rotation, alpha, punches and plain values, run by the TweenSystem on
// game time (frozen at time scale 0) with delays, easing, loops, from- and relative modes and
// callbacks. A tween whose target is destroyed stops silently.
//
//   eng::Tween::Move(transform, to, 0.4f).SetDelay(0.2f).SetEase(eng::Ease::OutBack)
//       .OnComplete([this] { Done(); });

#include <cstdint>
#include <functional>

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace eng {

class AlphaTarget;
class Object;

enum class LoopType {
  Restart,  ///< every play runs from the start to the end again
  Yoyo,     ///< plays alternate forwards and backwards
};

/// A handle to one tween. It stays safe to use after the tween has ended: setters then do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;

  /// True until the tween completes or is killed.
  bool IsActive() const;
  /// True once its delay is over and while it is active.
  bool IsPlaying() const;

  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  /// Total number of plays (1 = once); -1 plays forever.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// From-mode: jumps to the given value now and tweens to the value the target has now.
  /// Value tweens swap their ends; punches ignore it (they always end where they began).
  TweenHandle& From();
  /// The given value is an offset added to the value at the tween's start.
  TweenHandle& SetRelative(bool relative = true);
  /// Ties the tween to an object or component: it dies with it and Tween::Kill(target) ends it.
  TweenHandle& SetTarget(const Object& target);
  /// Runs on real time, so it also moves while the time scale is 0.
  TweenHandle& SetUnscaled(bool unscaled = true);

  TweenHandle& OnStart(std::function<void()> fn);
  /// After every update of the tween's value.
  TweenHandle& OnUpdate(std::function<void()> fn);
  /// At the end of every play of a looping tween.
  TweenHandle& OnStepComplete(std::function<void()> fn);
  /// Once, when the last play ends (or on Kill(true)).
  TweenHandle& OnComplete(std::function<void()> fn);

  /// Stops the tween; with `complete` it first jumps to its final value and calls OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  std::uint32_t id() const { return id_; }
  explicit operator bool() const { return IsActive(); }

 private:
  friend class TweenSystem;
  TweenHandle(std::uint32_t slot, std::uint32_t id) : slot_(slot), id_(id) {}
  std::uint32_t slot_ = 0;
  std::uint32_t id_ = 0;  // 0: no tween
};

/// Creates tweens. Each starts on the next TweenSystem update (after its delay) and reads its start
/// value then, unless From() is used.
class Tween {
 public:
  /// Easing of every tween that is not given one, except value tweens.
  static constexpr Ease kDefaultEase = Ease::OutQuad;
  /// Easing of Value / ValueInt tweens.
  static constexpr Ease kDefaultValueEase = Ease::OutExpo;

  // --- transforms (the tween's target is the transform) ----------------------------------
  static TweenHandle Move(Transform& t, const Vec3& to, float duration);
  static TweenHandle MoveX(Transform& t, float to, float duration);
  static TweenHandle MoveY(Transform& t, float to, float duration);
  static TweenHandle MoveZ(Transform& t, float to, float duration);
  static TweenHandle LocalMove(Transform& t, const Vec3& to, float duration);
  static TweenHandle LocalMoveX(Transform& t, float to, float duration);
  static TweenHandle LocalMoveY(Transform& t, float to, float duration);
  static TweenHandle LocalMoveZ(Transform& t, float to, float duration);
  /// Local scale.
  static TweenHandle Scale(Transform& t, const Vec3& to, float duration);
  static TweenHandle Scale(Transform& t, float uniformTo, float duration);
  /// World rotation as Euler degrees, the short way round (relative mode may turn past 360).
  static TweenHandle Rotate(Transform& t, const Vec3& eulerTo, float duration);
  static TweenHandle LocalRotate(Transform& t, const Vec3& eulerTo, float duration);
  /// Local scale swings towards scale + punch and back, `vibrato` swings a second, overshooting
  /// the start by `elasticity` (0..1) of each swing, and ends exactly on the start scale.
  static TweenHandle PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                                float elasticity = 1);
  /// The same on the local position.
  static TweenHandle PunchPosition(Transform& t, const Vec3& punch, float duration,
                                   int vibrato = 10, float elasticity = 1);

  // --- alpha of an image, text, sprite, canvas group ... ----------------------------------
  /// The target is the component implementing AlphaTarget (if it is one).
  static TweenHandle Fade(AlphaTarget& target, float to, float duration);

  // --- values ------------------------------------------------------------------------------
  /// Calls `onStep` with the value at every update; the last call gets exactly `to`.
  static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onStep);
  /// As Value, with whole numbers (rounded to nearest); the last call gets exactly `to`.
  static TweenHandle ValueInt(int from, int to, float duration, std::function<void(int)> onStep);

  // --- anything with a getter and a setter (UI anchored positions, colours, ...) -------------
  static TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to,
                        float duration);
  static TweenHandle To(std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                        const Vec2& to, float duration);
  static TweenHandle To(std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                        const Vec3& to, float duration);

  // --- control -------------------------------------------------------------------------------
  /// Kills the tweens whose target is `target`; for a GameObject also those of its components.
  /// Returns how many were killed.
  static int Kill(const Object& target, bool complete = false);
  static int KillAll(bool complete = false);
  /// Active tweens on `target` (for a GameObject, also on its components).
  static int CountOf(const Object& target);
  static bool IsTweening(const Object& target) { return CountOf(target) > 0; }
};

}  // namespace eng
