#pragma once
// Rotator: spins its object about its local axes, `Axis` × `rotationSpeed` × 50 degrees per
// second of game time, once `beginDelay` seconds have passed. With `gameDepended` it stays still.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace race {

class Rotator : public eng::ComponentT<Rotator> {
 public:
  float rotationSpeed = 1;
  bool gameDepended = false;
  eng::Vec3 Axis{0, 1, 0};
  float beginDelay = 0;
  float delay = 0;
  bool _enabled = false;

  void OnUpdate() override;
};

}  // namespace race
