/*
 * A damped spring drives the model's scale. Land sets its displacement and clears its speed,
 * Advance integrates it until both are tiny and then stops it, and Scale turns the displacement
 * into factors.
 */
#include "race/LandingSquash.h"

#include <algorithm>
#include <cmath>

namespace race {
namespace {
constexpr float kStiffness = 620.0f;  // about 4 Hz
constexpr float kDamping = 20.0f;     // one overshoot into a stretch, then still
constexpr float kSubStep = 1.0f / 240.0f;
}  // namespace

float LandingSquash::SquashFor(float fallSpeed) {
  if (!(fallSpeed >= kMinFallSpeed)) return 0;
  // At 5 units per second this gives 0.07 + 0.044 = 0.114; the cap takes over from about 10.7.
  return std::min(kMaxSquash, 0.07f + 0.022f * (fallSpeed - kMinFallSpeed));
}

bool LandingSquash::Land(float fallSpeed) {
  const float s = SquashFor(fallSpeed);
  if (s <= 0) return false;
  squash_ = std::max(squash_, s);
  speed_ = 0;
  active_ = true;
  return true;
}

void LandingSquash::Advance(float dt) {
  if (!active_ || dt <= 0) return;
  // Small fixed sub-steps keep the spring steady whatever the frame length.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::min(dt, 0.5f) / kSubStep)));
  const float h = std::min(dt, 0.5f) / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    // Speed is updated before position and feeds it at once, which keeps a stiff spring from
    // gaining energy.
    speed_ += (-kStiffness * squash_ - kDamping * speed_) * h;
    squash_ += speed_ * h;
  }
  if (std::abs(squash_) < 0.002f && std::abs(speed_) < 0.05f) {
    squash_ = 0;
    speed_ = 0;
    active_ = false;
  }
}

glm::vec3 LandingSquash::Scale() const {
  if (!active_) return glm::vec3(1.0f);
  const float wide = 1.0f + 0.5f * squash_;
  return {wide, 1.0f - squash_, wide};
}

}  // namespace race
