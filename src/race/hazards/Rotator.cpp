/*
 * Adds up game time until beginDelay is reached, then turns the object by a frame-time-scaled step
 * each update.
 */
#include "race/hazards/Rotator.h"

#include "engine/time/Time.h"

namespace race {

void Rotator::OnUpdate() {
  if (gameDepended) return;
  const float dt = eng::Time::deltaTime();
  delay += dt;
  if (delay >= beginDelay) _enabled = true;
  if (_enabled) transform().Rotate(Axis * (rotationSpeed * 50.0f * dt));
}

}  // namespace race
