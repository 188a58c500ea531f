#pragma once
// Camera: a perspective view from its object's transform (looking along +Z), with the
// conversions between world, viewport (0..1, origin bottom left) and screen pixels.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderList.h"

namespace eng {

class Camera : public ComponentT<Camera> {
 public:
  enum class ClearMode { Sky, SolidColor };

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 500.0f;
  ClearMode clearMode = ClearMode::Sky;
  glm::vec4 backgroundColor{0.45f, 0.75f, 1.0f, 1.0f};  // used with ClearMode::SolidColor

  Camera() = default;
  Camera(const Camera& other) = default;
  ~Camera() override;
  bool IsBehaviour() const override { return false; }

  /// The first active camera tagged "MainCamera", else the first active camera, else null.
  static Camera* main();

  /// Size of the screen (drawable) in pixels, shared with the canvases (eng::ui::ScreenSize).
  static void SetScreenSize(int width, int height);
  static glm::ivec2 ScreenSize();
  int pixelWidth() const { return ScreenSize().x; }
  int pixelHeight() const { return ScreenSize().y; }
  float aspect() const;

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;

  /// x, y in 0..1 (origin bottom left); z is the distance in front of the camera (world units).
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  /// The inverse: z is the distance in front of the camera.
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  /// x, y in pixels (origin bottom left); z is the distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  /// The ray from the camera through a pixel (z ignored).
  Ray ScreenPointToRay(const glm::vec3& screen) const;
  Ray ViewportPointToRay(const glm::vec3& viewport) const;

  /// A temporary offset of the view (camera shake), set by the renderer; not part of the pose.
  void SetShakeOffset(const glm::vec3& offset) { shake_ = offset; }
  const glm::vec3& shakeOffset() const { return shake_; }

  void OnEnable() override;
  void OnDisable() override;

  RenderListSlot renderSlot;  // engine-internal

 private:
  glm::vec3 EyePosition() const;
  glm::vec3 shake_{0.0f};
};

}  // namespace eng
