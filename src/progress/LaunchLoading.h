#pragma once
// LaunchLoading: the loading scene's bar. It fills in five seconds and then loads the race scene,
// once.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LaunchLoading : public eng::ComponentT<LaunchLoading> {
 public:
  /// The bar; its fill amount 0..1 is the progress.
  eng::Ref<eng::ui::Image> loadingBar;
  /// Optional: shows the progress as "Loading 40%".
  eng::Ref<eng::ui::Text> loadingText;
  bool stopLoading = false;
  /// The scene loaded once the bar is full (the scene builder names the race scene).
  std::string sceneToLoad = "Game";

  /// Fill per second of game time.
  static constexpr float kFillPerSecond = 0.2f;

  void OnCreate() override;
  void OnUpdate() override;
  /// Loads the level map "SetLevel".
  static void OpenToSetLevel();
};
