/*
 * Gives the ball's body its launch velocity once, at start.
 */
#include "race/hazards/SpikeBall.h"

#include "engine/physics/Rigidbody.h"

namespace race {

void SpikeBall::OnStart() {
  if (_body) _body->SetVelocity(transform().forward() * kLaunchSpeed);
}

}  // namespace race
