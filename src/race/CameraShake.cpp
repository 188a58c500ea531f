#include "race/CameraShake.h"

#include <algorithm>
#include <cmath>

namespace race {
namespace {
// Two unrelated frequencies so the jolt does not read as a regular wobble.
constexpr float kFreqX = 2 * 3.14159265f * 19.0f;
constexpr float kFreqY = 2 * 3.14159265f * 23.0f;
}  // namespace

void CameraShake::Kick(float amplitude) {
  if (amplitude <= 0) return;
  if (amplitude >= this->amplitude()) {
    peak_ = amplitude;
    elapsed_ = 0;
  }
}

void CameraShake::Advance(float dt) {
  if (!active() || dt <= 0) return;
  elapsed_ += dt;
  if (elapsed_ >= kDuration) Stop();
}

void CameraShake::Stop() {
  peak_ = 0;
  elapsed_ = 0;
}

float CameraShake::amplitude() const {
  if (!active()) return 0;
  const float left = std::clamp(1.0f - elapsed_ / kDuration, 0.0f, 1.0f);
  return peak_ * left * left;  // quick to die down: a jolt, not a quake
}

glm::vec3 CameraShake::Offset() const {
  const float a = amplitude();
  if (a == 0) return glm::vec3(0.0f);
  return {a * std::sin(kFreqX * elapsed_ + 0.6f), a * 0.7f * std::sin(kFreqY * elapsed_), 0.0f};
}

}  // namespace race
