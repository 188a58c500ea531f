/*
 * Gives runners a unit direction and an upright turn towards it.
 */
#include "race/Steering.h"

#include <glm/gtc/quaternion.hpp>

namespace race {

glm::vec3 DirectionTowards(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  // The threshold avoids dividing by a length near zero.
  return len > 0.00001f ? d / len : glm::vec3(0.0f);
}

void TurnBodyTowards(eng::Transform& body, const glm::vec3& direction, float fraction) {
  if (glm::length(direction) < 0.00001f) return;
  const eng::Quat target = eng::LookRotation(direction, glm::vec3(0, 1, 0));
  eng::Quat q = glm::slerp(body.rotation(), target, glm::clamp(fraction, 0.0f, 1.0f));
  // Dropping x and z leaves only yaw but breaks unit length, hence the normalize below.
  q.x = 0;
  q.z = 0;
  if (q.w * q.w + q.y * q.y > 1e-12f) body.SetRotation(glm::normalize(q));
}

}  // namespace race
