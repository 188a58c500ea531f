#pragma once
// BallGenerator: drops a copy of its ball template at its own position every `interval` seconds
// of game time, from the moment the scene starts (the countdown included).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace race {

class BallGenerator : public eng::ComponentT<BallGenerator> {
 public:
  eng::Ref<eng::GameObject> ballRef;  // the template; usually a switched-off child
  int interval = 5;
  float timeSpent = 0;

  void OnUpdate() override;
  /// Copies the template at the generator (with the template's rotation); null without one.
  eng::GameObject* Spawn();
};

}  // namespace race
