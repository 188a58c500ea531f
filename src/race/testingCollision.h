#pragma once
// testingCollision: writes one line to the log at error level for every contact its object
// begins, for checking colliders and layers in a scene.

#include "engine/core/Component.h"

namespace race {

class testingCollision : public eng::ComponentT<testingCollision> {
 public:
  static constexpr const char* kLine = "testingCollision: contact";

  void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace race
