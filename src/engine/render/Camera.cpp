/*
 * Turns a camera's transform and lens settings into view and projection matrices, and converts
 * points between world, viewport and screen pixels. Enabled cameras register in a shared list,
 * from which the main camera is picked. Screen conversions go through viewport space, and
 * projecting a point and casting a ray use the same two matrices, so a change to either matrix
 * shifts both.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Screen.h"

namespace eng {

// Runs even for a camera that was never enabled, so Remove has to accept one that is not in the
// list.
Camera::~Camera() { RenderList<Camera>::Remove(*this); }
void Camera::OnEnable() { RenderList<Camera>::Add(*this); }
void Camera::OnDisable() { RenderList<Camera>::Remove(*this); }

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : RenderList<Camera>::Items()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

// One screen size for the canvases and the cameras.
void Camera::SetScreenSize(int width, int height) { ui::SetScreenSize(width, height); }
glm::ivec2 Camera::ScreenSize() { return ui::ScreenSize(); }

float Camera::aspect() const {
  glm::ivec2 s = ScreenSize();
  return static_cast<float>(s.x) / static_cast<float>(s.y);
}

glm::vec3 Camera::EyePosition() const { return transform().position(); }

glm::mat4 Camera::viewMatrix() const {
  // Rows are the camera's right, up and backward axes: forward (+Z) looks into the screen.
  glm::quat q = transform().rotation();
  glm::vec3 r = q * glm::vec3(1, 0, 0), u = q * glm::vec3(0, 1, 0), f = q * glm::vec3(0, 0, 1);
  glm::vec3 eye = EyePosition();
  glm::mat4 v(1.0f);
  for (int i = 0; i < 3; ++i) {
    // glm indexes the column first, so v[i][0] fills row 0 across the columns.
    v[i][0] = r[i];
    v[i][1] = u[i];
    v[i][2] = -f[i];
  }
  // Moves the eye to the origin. With the eye at (0, 0, -10) and no rotation, v[3][2] is -10, so
  // the world origin gets view z -10: ten units in front.
  v[3][0] = -glm::dot(r, eye);
  v[3][1] = -glm::dot(u, eye);
  v[3][2] = glm::dot(f, eye);
  return v;
}

glm::mat4 Camera::projectionMatrix() const {
  float nearZ = std::max(nearClipPlane, 1e-4f);
  // Keeps the depth range from collapsing to zero: near 0.3 with far 0.1 gives far 0.3003.
  float farZ = std::max(farClipPlane, nearZ * 1.001f);
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearZ, farZ);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1.0f);
  float depth = glm::dot(world - EyePosition(), transform().forward());
  // In the plane through the eye w is zero and the division has no answer, so the centre is
  // returned. Behind the camera depth is negative and x, y come out mirrored: check z first.
  if (std::abs(clip.w) < 1e-6f) return {0.5f, 0.5f, depth};
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
  glm::mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
  glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
  glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
  return {a, glm::normalize(b - a)};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  Ray ray = ViewportPointToRay(viewport);
  glm::vec3 eye = EyePosition();
  glm::vec3 f = transform().forward();
  // The distance along the ray is z divided by the cosine to forward: with z 10 and a cosine of
  // 0.5 the point lies 20 units out, 10 of them forward.
  float along = glm::dot(ray.direction, f);
  // A point `z` in front of the camera on the line from the eye through the viewport point.
  return eye + ray.direction * (viewport.z / std::max(along, 1e-6f));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  glm::vec2 s(ScreenSize());
  return {screen.x / s.x, screen.y / s.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  glm::vec2 s(ScreenSize());
  return {viewport.x * s.x, viewport.y * s.y, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace eng
