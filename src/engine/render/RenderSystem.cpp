#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/time/Time.h"

namespace eng {

RenderSystem::RenderSystem() {
  shakeListener_ = Platform::AddShakeListener([this](float seconds) { Shake(seconds); });
}

RenderSystem::~RenderSystem() { Platform::RemoveShakeListener(shakeListener_); }

void RenderSystem::SetRenderer(std::unique_ptr<FrameRenderer> renderer) {
  renderer_ = std::move(renderer);
  if (renderer_ && Engine::Exists()) Engine::Current().SetRendering(true);
}

void RenderSystem::Shake(float seconds) {
  if (seconds <= 0) return;
  shakeLeft_ = std::max(shakeLeft_, seconds);
  shakeLength_ = std::max(shakeLeft_, shakeLength_);
}

void RenderSystem::UpdateShake(float dt) {
  if (shakeLeft_ <= 0) {
    shakeOffset_ = glm::vec3(0.0f);
    shakeLength_ = 0;
    return;
  }
  shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
  shakeClock_ += dt;
  // A fixed wobble, not the game's random numbers: shaking must not change what the game draws
  // next from its random stream.
  float fade = shakeLength_ > 0 ? shakeLeft_ / shakeLength_ : 0.0f;
  float a = kShakeAmplitude * fade;
  shakeOffset_ = {a * std::sin(shakeClock_ * 73.0f), a * std::sin(shakeClock_ * 91.0f + 1.7f),
                  0.0f};
}

void RenderSystem::Render() {
  UpdateShake(Time::unscaledDeltaTime());
  if (Camera* cam = Camera::main()) cam->SetShakeOffset(shakeOffset_);
  drewLastFrame_ = renderer_ && renderer_->DrawFrame();
  if (drewLastFrame_) ++framesDrawn_;
}

void RenderSystem::SceneUnloading(Scene& scene) {
  // Each scene sets its own look; the persistent scene never unloads.
  if (Engine::Exists() && &scene == Engine::Current().activeScene()) RenderSettings::Reset();
}

}  // namespace eng
