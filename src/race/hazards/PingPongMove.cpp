/*
 * Works out a world-space target once at start and leaves the swinging to an endless yoyo tween.
 */
#include "race/hazards/PingPongMove.h"

#include "engine/tween/Tween.h"

namespace race {

eng::Vec3 PingPongMove::AxisOf(direction dir) {
  switch (dir) {
    case direction::forward:
      return {0, 0, 1};
    case direction::side:
      return {1, 0, 0};
    case direction::back:
      break;
  }
  return eng::Vec3(0.0f);
}

void PingPongMove::OnStart() {
  // "back" has never had a motion of its own; such props stand still.
  if (_dir == direction::back) return;
  // Fixed at start: from x = 1 with a side distance of 2 the object swings between 1 and 3, and a
  // negative distance swings the other way.
  const eng::Vec3 target = transform().position() + AxisOf(_dir) * endPosVal;
  eng::Tween::Move(transform(), target, duration)
      .SetEase(eng::Ease::InOutQuart)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetDelay(_delay);
}

direction DirectionFromName(const std::string& name) {
  if (name == "side") return direction::side;
  if (name == "back") return direction::back;
  return direction::forward;
}

}  // namespace race
