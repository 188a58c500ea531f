#pragma once
// RenderSystem: draws the frame at the render moment (3D, then the UI draw list) through the
// GL renderer the desktop window attaches; headless runs attach none and draw nothing. It also
// shakes the main camera slightly while the platform reports a vibration.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/System.h"

namespace eng {

class Scene;

/// What draws a frame: the GLES 3 renderer on the desktop (and on phones).
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  /// Draws the loaded scenes and the UI draw list into the current framebuffer; false when it
  /// left the framebuffer as it was because the frame would look like the last one drawn.
  virtual bool DrawFrame() = 0;
};

class RenderSystem : public System {
 public:
  RenderSystem();
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  int order() const override { return 0; }
  FramePart framePart() const override { return FramePart::Draw; }
  void Render() override;
  void SceneUnloading(Scene& scene) override;

  /// Hands the system a renderer (null: draw nothing, as headless runs do). A renderer makes the
  /// engine one that draws (Engine::rendering), however it was set up.
  void SetRenderer(std::unique_ptr<FrameRenderer> renderer);
  FrameRenderer* renderer() const { return renderer_.get(); }
  /// Frames drawn so far (0 when headless).
  long framesDrawn() const { return framesDrawn_; }
  /// Whether the last render moment drew a new frame (false: show the previous one again).
  bool drewLastFrame() const { return drewLastFrame_; }

  /// Starts (or lengthens) a camera shake of `seconds` real seconds.
  void Shake(float seconds);
  /// The view offset of the shake now (camera space, world units); zero when still.
  glm::vec3 shakeOffset() const { return shakeOffset_; }

  static constexpr float kShakeAmplitude = 0.06f;  // world units at the start of a shake

 private:
  void UpdateShake(float dt);

  std::unique_ptr<FrameRenderer> renderer_;
  long framesDrawn_ = 0;
  bool drewLastFrame_ = false;
  int shakeListener_ = -1;
  float shakeLeft_ = 0, shakeLength_ = 0, shakeClock_ = 0;
  glm::vec3 shakeOffset_{0.0f};
};

}  // namespace eng
