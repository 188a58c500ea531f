/*
 * Drives a timed progress bar: the fill grows with frame time, not with real loading work, and the
 * next scene is requested once it reaches 1.
 */
#include "progress/LaunchLoading.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"

void LaunchLoading::OnCreate() {
  if (loadingBar) loadingBar->SetFillAmount(0);
}

void LaunchLoading::OnUpdate() {
  if (!loadingBar) return;
  loadingBar->SetFillAmount(loadingBar->fillAmount() + eng::Time::deltaTime() * kFillPerSecond);
  if (loadingText) {
    // Rounded down, so a fill of 0.999 still reads 99%.
    const int percent = static_cast<int>(std::floor(loadingBar->fillAmount() * 100.0f));
    loadingText->SetText("Loading " + std::to_string(percent) + "%");
  }
  // The bar stays full on later frames; stopLoading prevents a second request.
  if (loadingBar->fillAmount() >= 1 && !stopLoading) {
    eng::Engine::Current().LoadScene(sceneToLoad);
    stopLoading = true;
  }
}

void LaunchLoading::OpenToSetLevel() { eng::Engine::Current().LoadScene("SetLevel"); }
