#include "race/JumpRules.h"

namespace race {

TapOutcome DecideTap(const TapState& s) {
  TapOutcome out;
  if (s.beingReset) return out;  // a tap while the body still falls would set the root off alone
  // A runner that stands after a reset always restarts, even inside a ladder's volume: a tap
  // that does nothing there would leave it standing for good.
  out.restart = !s.playerActive && s.idle;
  if (s.isClimbing) return out;
  if (s.isGrounded && s.jumps != 1) {
    out.jump = TapJump::Single;
  } else if (s.jumps == 1) {
    out.jump =
        (s.doubleJumpHelp && !s.hasDoubleJumpCollider) ? TapJump::GateRefused : TapJump::Double;
  }
  return out;
}

HoleJump DecideHoleJump(float verticalVelocity, int& jumped) {
  if (verticalVelocity > -2.0f || jumped > 1) return HoleJump::None;
  HoleJump j = jumped == 0 ? HoleJump::First : HoleJump::Second;
  ++jumped;
  return j;
}

}  // namespace race
