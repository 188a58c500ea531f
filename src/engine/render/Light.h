#pragma once
// The scene's directional light (the sun: it shines along its transform's forward) and the
// render settings of a scene: hemispheric ambient, sky gradient, distance fog, shadows.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderList.h"

namespace eng {

class Light : public ComponentT<Light> {
 public:
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.55f;  // 0: no darkening, 1: black shadows

  Light() = default;
  Light(const Light& other) = default;
  ~Light() override;
  bool IsBehaviour() const override { return false; }

  /// The direction the light travels in world space (its transform's forward).
  glm::vec3 direction() const;
  /// The first enabled light, or null; only one directional light is used.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;

  RenderListSlot renderSlot;  // engine-internal
};

/// Look of the world; scene builders set it, and it returns to the defaults when a scene unloads.
struct RenderSettings {
  glm::vec3 ambientSky{0.62f, 0.72f, 0.88f};     // light from above
  glm::vec3 ambientGround{0.42f, 0.38f, 0.36f};  // light bounced from below
  float ambientIntensity = 0.75f;
  glm::vec3 skyTop{0.23f, 0.55f, 0.98f};
  glm::vec3 skyHorizon{0.72f, 0.88f, 1.0f};
  glm::vec3 skyBottom{0.86f, 0.93f, 1.0f};
  bool fog = true;
  glm::vec3 fogColor{0.75f, 0.89f, 1.0f};
  float fogStart = 60.0f;
  float fogEnd = 220.0f;
  float shadowDistance = 45.0f;  // shadows are drawn this far in front of the camera

  static RenderSettings& Current();
  static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace eng
