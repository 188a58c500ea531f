#pragma once
// RenderSystem: draws the frame at the render moment (3D, then the UI draw list) through the
// GL renderer the desktop window attaches. Headless runs attach none and draw nothing.

#include <memory>

#include "engine/core/System.h"

namespace eng {

class Scene;

/// What draws a frame: the GLES 3 renderer on the desktop (and on phones).
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  /// Draws the loaded scenes and the UI draw list into the current framebuffer.
  virtual void DrawFrame() = 0;
};

class RenderSystem : public System {
 public:
  int order() const override { return 0; }
  void Render() override;
  void SceneUnloading(Scene& scene) override;

  /// Hands the system a renderer (null: draw nothing, as headless runs do).
  void SetRenderer(std::unique_ptr<FrameRenderer> renderer) { renderer_ = std::move(renderer); }
  FrameRenderer* renderer() const { return renderer_.get(); }
  /// Frames drawn so far (0 when headless).
  long framesDrawn() const { return framesDrawn_; }

 private:
  std::unique_ptr<FrameRenderer> renderer_;
  long framesDrawn_ = 0;
};

}  // namespace eng
