#pragma once
// RunnerFreeze: holds the runners' bodies still while the race is paused (pause page, focus
// loss, a tutorial panel under the pause page): the physics world goes on stepping for the
// pages, so a body in mid-fall would otherwise fall on, and its fall be missed.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace eng {
class Rigidbody;
}

namespace race {

class Player;

class RunnerFreeze {
 public:
  /// Freezes the bodies of `runners` when `frozen` is true and they are not yet, thaws them when
  /// it turns false. Called once per physics step, before the step.
  void Apply(bool frozen, const std::vector<Player*>& runners);
  bool frozen() const { return frozen_; }

 private:
  struct Held {
    eng::Ref<eng::Rigidbody> body;
    bool wasKinematic = false;
    glm::vec3 velocity{0.0f};
    glm::vec3 position{0.0f};
  };
  std::vector<Held> held_;
  bool frozen_ = false;
};

}  // namespace race
