#pragma once
// Engine system that ticks the platform services and the toast queue once per frame on real
// time, so toasts and due notifications keep moving while game time is frozen.

#include "engine/core/System.h"

namespace eng {

class PlatformSystem : public System {
 public:
  int order() const override { return 900; }
  void Update(float dt) override;
};

}  // namespace eng
