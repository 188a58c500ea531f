#pragma once
// CameraRig: the race camera. After every frame it glides behind and above its target (the
// user's runner) and looks a little ahead of it; the race controller switches it off at the
// finish so the finish camera takes over.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace race {

class CameraRig : public eng::ComponentT<CameraRig> {
 public:
  eng::Ref<eng::Transform> target;
  glm::vec3 offset{0.0f, 5.6f, -5.0f};  // from the target, in the route's frame (+z ahead)
  glm::vec3 lookAhead{0.0f, 0.0f, 3.0f};
  float followSharpness = 4.0f;  // per second: how quickly the camera closes the distance
  float heightSharpness = 2.5f;  // jumps move the camera less than running does
  /// A jolt on top of the glide, in the camera's own frame (x right, y up); the race's effects
  /// set it. It never feeds back into the glide.
  glm::vec3 shake{0.0f};

  /// Puts the camera at its resting place at once (no glide).
  void Snap();
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  glm::vec3 TargetPosition() const;
  glm::vec3 Desired() const;
  glm::vec3 focus_{0.0f};
  glm::vec3 shaken_{0.0f};  // the jolt added to the position last frame
};

}  // namespace race
