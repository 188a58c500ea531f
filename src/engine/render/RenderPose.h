#pragma once
// RenderPose: where an object is drawn. Objects that physics steps move are drawn between their
// poses after the last two steps, so motion advances every frame; everything else, and all game
// logic, uses the Transform's own (simulated) pose.

#include "engine/core/Transform.h"

namespace eng {

class RenderPose {
 public:
  /// The drawn local-to-world matrix of `t`.
  static Mat4 LocalToWorld(const Transform& t);
  static Vec3 Position(const Transform& t);
  static Quat Rotation(const Transform& t);
  /// Draws `t` and everything below it from its new pose after a teleport made inside a
  /// physics step (one made outside the steps needs no call).
  static void Snap(const Transform& t);
  /// The share of a physics step the game clock has run past the last step, in [0, 1].
  static float StepBlend();
};

}  // namespace eng
