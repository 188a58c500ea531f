/*
 * Works out the scale of a route piece being revealed: it starts collapsed, then each step adds to
 * its growing axes until they reach `orgScale`.
 */
#include "race/PathAnimType.h"

#include <algorithm>
#include <cstring>

namespace race {

glm::vec3 CollapsedScale(pathAnimType type, float orgScale) {
  switch (type) {
    case pathAnimType::type2:
      return glm::vec3(0.0f);
    case pathAnimType::type3:
      return {orgScale, 0.2f, orgScale};
    case pathAnimType::type1:
    default:
      return {orgScale, orgScale, 0.2f};
  }
}

glm::vec3 GrowScale(pathAnimType type, glm::vec3 scale, float d, float orgScale) {
  // Stops overshoot at full size: with `orgScale` 1, 0.9 grown by 0.3 gives 1. `orgScale` must not
  // be negative, or std::clamp is undefined.
  auto clamp = [orgScale](float v) { return std::clamp(v, 0.0f, orgScale); };
  switch (type) {
    case pathAnimType::type2:
      scale += glm::vec3(d);
      return {clamp(scale.x), clamp(scale.y), clamp(scale.z)};
    case pathAnimType::type3:
      scale += glm::vec3(d);
      // Only y keeps the sum; x and z stay at full size.
      return {orgScale, clamp(scale.y), orgScale};
    case pathAnimType::type1:
    default:
      scale.z += d;
      return {orgScale, orgScale, clamp(scale.z)};
  }
}

pathAnimType PathAnimTypeFromName(const char* name) {
  if (std::strcmp(name, "type2") == 0) return pathAnimType::type2;
  if (std::strcmp(name, "type3") == 0) return pathAnimType::type3;
  return pathAnimType::type1;
}

}  // namespace race
