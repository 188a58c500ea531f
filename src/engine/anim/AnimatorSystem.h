#pragma once
// Advances every enabled Animator once a frame in frame moment 5, after the tweens, on game time
// (so poses stand still at time scale 0).

#include <cstddef>
#include <vector>

#include "engine/core/System.h"

namespace eng {

class Animator;

class AnimatorSystem final : public System {
 public:
  static constexpr int kOrder = 110;  // after TweenSystem::kOrder
  int order() const override { return kOrder; }
  void Update(float dt) override;

  /// The current engine's animator system; added to the engine on first use.
  static AnimatorSystem& Get();
  static AnimatorSystem* Find();

  /// Enabled animators, kept process-wide so animators enabled before the system exist count.
  static void Register(Animator& a);
  static void Unregister(Animator& a);
  static std::size_t EnabledCount();

 private:
  /// Drops the holes left by removals and renumbers the rest.
  static void Compact();
};

}  // namespace eng
