#pragma once
// PingPongMove: swings its object back and forth without end between its start and a point
// `endPosVal` along world forward (+z) or world right (+x), with in-out quartic easing.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace race {

enum class direction : int { forward = 0, back = 1, side = 2 };

class PingPongMove : public eng::ComponentT<PingPongMove> {
 public:
  float duration = 1;
  float endPosVal = 0;
  float _delay = 0;
  direction _dir = direction::forward;

  void OnStart() override;

  /// The world axis of a direction: +z for forward, +x for side; zero for back (it stays put).
  static eng::Vec3 AxisOf(direction dir);
};

/// "forward", "back" or "side" (anything else: forward).
direction DirectionFromName(const std::string& name);

}  // namespace race
