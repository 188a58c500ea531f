#pragma once
// What a tap does to the user's runner and what the hole probe does over a gap, as pure
// decisions over the runner's state; Player and PathHoleCheck carry them out.

namespace race {

enum class TapJump { None, Single, Double, GateRefused };

struct TapState {
  bool isClimbing = false;
  bool beingReset = false;  // fallen or knocked out, not yet put back on the route
  bool playerActive = true;
  bool idle = false;
  bool isGrounded = false;
  int jumps = 0;
  bool doubleJumpHelp = false;  // the tutorial has shown a double-jump panel in this race
  bool hasDoubleJumpCollider = false;
};

struct TapOutcome {
  bool restart = false;  // the runner stood after a reset and is set going again
  TapJump jump = TapJump::None;
};

/// The effect of one tap on the user's runner.
TapOutcome DecideTap(const TapState& s);

enum class HoleJump { None, First, Second };

/// One physics step of the hole probe without path below: jumps once when falling over a gap and
/// once more if still falling, never more. Updates `jumped`.
HoleJump DecideHoleJump(float verticalVelocity, int& jumped);

}  // namespace race
