/*
 * Looks for path below a runner on each physics step: finding it resets the jump state and speed,
 * while a gap may trigger a jump.
 */
#include "race/PathHoleCheck.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race/JumpRules.h"
#include "race/Player.h"

namespace race {

void PathHoleCheck::OnFixedStep() {
  Player* p = _player.Get();
  if (!p) return;
  if (p->downProbe.Reaches(2.5f, _pathLayerMask, transform().position())) {
    p->isGrounded = true;
    jumped = 0;
    p->speed = p->orgSpeed;
    isFailed = false;
    return;
  }
  if (isFailed) return;
  p->isGrounded = false;
  const float vy = p->_rBody ? p->_rBody->velocity().y : 0.0f;
  switch (DecideHoleJump(vy, jumped)) {
    case HoleJump::First:
      p->Jump();
      break;
    case HoleJump::Second:
      p->SecondJump();
      break;
    case HoleJump::None:
      break;
  }
  // Set from `orgSpeed`, not added to `speed`, so repeated steps over a gap don't pile up the
  // extra 0.5.
  p->speed = p->orgSpeed + 0.5f;
}

}  // namespace race
