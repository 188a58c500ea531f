#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"

namespace eng {

void RenderSystem::Render() {
  if (!renderer_) return;
  renderer_->DrawFrame();
  ++framesDrawn_;
}

void RenderSystem::SceneUnloading(Scene& scene) {
  // Each scene sets its own look; the persistent scene never unloads.
  if (Engine::Exists() && &scene == Engine::Current().activeScene()) RenderSettings::Reset();
}

}  // namespace eng
