// Drawn poses: the simulated pose corrected by the physics system's step blend.
#include "engine/render/RenderPose.h"

#include <algorithm>

#include "engine/physics/PhysicsSystem.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// Without a physics system the correction is the identity, so the drawn pose equals the simulated
// one.
Mat4 CorrectionOf(const Transform& t) {
  PhysicsSystem* physics = PhysicsSystem::Current();
  return physics ? physics->poseBlend().Correction(t, RenderPose::StepBlend()) : Mat4(1.0f);
}

}  // namespace

float RenderPose::StepBlend() {
  // Half a step left in the accumulator gives 0.5; a backlog longer than one step is held at 1.
  return std::clamp(static_cast<float>(Time::Raw().accumulator / Time::kFixedStep), 0.0f, 1.0f);
}

Mat4 RenderPose::LocalToWorld(const Transform& t) {
  // The correction multiplies from the left, so it acts in world space.
  return CorrectionOf(t) * t.localToWorldMatrix();
}

Vec3 RenderPose::Position(const Transform& t) {
  return Vec3(CorrectionOf(t) * Vec4(t.position(), 1.0f));
}

Quat RenderPose::Rotation(const Transform& t) {
  return glm::normalize(glm::quat_cast(glm::mat3(CorrectionOf(t))) * t.rotation());
}

void RenderPose::Snap(const Transform& t) {
  if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->poseBlend().Snap(t);
}

}  // namespace eng
