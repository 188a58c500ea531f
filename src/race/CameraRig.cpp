#include "race/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderPose.h"
#include "engine/time/Time.h"

namespace race {
namespace {
// The share of the remaining distance closed in `dt` at `sharpness`, independent of frame rate.
float Blend(float sharpness, float dt) { return 1.0f - std::exp(-sharpness * std::max(dt, 0.0f)); }
}  // namespace

// The camera follows where its target is drawn rather than where physics has it: the drawn
// pose moves every frame, the simulated one stands still one frame in six.
glm::vec3 CameraRig::TargetPosition() const { return eng::RenderPose::Position(*target); }

glm::vec3 CameraRig::Desired() const { return TargetPosition() + offset; }

void CameraRig::Snap() {
  if (!target) return;
  transform().SetPosition(Desired());
  shaken_ = glm::vec3(0.0f);
  focus_ = TargetPosition() + lookAhead;
  transform().LookAt(focus_);
}

void CameraRig::OnStart() { Snap(); }

void CameraRig::OnLateUpdate() {
  if (!target) return;
  const float dt = eng::Time::deltaTime();
  const glm::vec3 pos = transform().position() - shaken_;
  const glm::vec3 want = Desired();
  const float a = Blend(followSharpness, dt);
  const float h = Blend(heightSharpness, dt);
  transform().SetPosition(
      {pos.x + (want.x - pos.x) * a, pos.y + (want.y - pos.y) * h, pos.z + (want.z - pos.z) * a});
  focus_ += (TargetPosition() + lookAhead - focus_) * a;
  transform().LookAt(focus_);
  // Across the view only, after the aim: the camera keeps looking the same way.
  shaken_ = transform().rotation() * shake;
  if (shaken_ != glm::vec3(0.0f)) transform().SetPosition(transform().position() + shaken_);
}

}  // namespace race
