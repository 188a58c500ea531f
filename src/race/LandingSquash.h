#pragma once
// LandingSquash: the squash and stretch of a runner's model on landing — pressed flat by the
// impact, springing up past its height, settling back to exactly its own shape.

#include <glm/glm.hpp>

namespace race {

class LandingSquash {
 public:
  /// Landings slower than this (a small step down) leave the model alone.
  static constexpr float kMinFallSpeed = 3.0f;
  static constexpr float kMaxSquash = 0.24f;

  /// How flat a landing at `fallSpeed` (world units per second, positive) presses the model;
  /// 0 below kMinFallSpeed.
  static float SquashFor(float fallSpeed);
  /// A landing at `fallSpeed`; returns whether it was big enough to show.
  bool Land(float fallSpeed);
  /// Moves the spring on by `dt` seconds of race time (0 holds it).
  void Advance(float dt);
  /// The model's scale factors now: (1, 1, 1) at rest; volume roughly kept.
  glm::vec3 Scale() const;
  bool active() const { return active_; }

 private:
  float squash_ = 0;  // > 0 flatter, < 0 taller
  float speed_ = 0;
  bool active_ = false;
};

}  // namespace race
